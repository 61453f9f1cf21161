#pragma once
// An IR code record as the listing reads it: every field through a checked
// read, with the reads that failed remembered where the listing reports them.
#include <cstdint>
#include <vector>

#include "config/config_image.h"
#include "ircode/pronto_code.h"

// A label reached through an address field: the checked reads of the field
// that failed come first, then the label itself.
struct LabelRead {
  int fieldErrors = 0;
  Label label;
};

struct IrCodeRecord {
  std::uint32_t address = 0;  // as referenced, bit 31 included
  // Failed checked reads of the record's size, format, counts and frequency
  // word: reported before anything else of the record.
  int headerErrors = 0;
  // Format 0000 or 0100: a learned code, analysed when it is consistent.
  bool learned = false;
  std::uint32_t shift = 0;  // 0, or kIrCodeShift in the shifted layout
  // The record's size, less the shift, agrees with its pair counts.
  bool consistent = false;
  std::int64_t sizeLessShift = 0;
  // A consistent learned code: its name, the failed reads of its burst words
  // (reported after the name) and the code itself (words that could not be
  // read are 0).
  LabelRead name;
  int burstErrors = 0;
  ProntoCode code;
  // The words of the dump, from the format word (the zero word at 12 in the
  // shifted layout) to the record's end; a failed read of a word is reported
  // just before it (and the word reads 0): the indexes of those words.
  std::vector<std::uint16_t> dumpWords;
  std::vector<std::uint32_t> dumpErrors;

  // The carrier of a learned code in kHz, 0 for none.
  float CarrierKHz() const { return code.CarrierKHz(); }
};

// Reads the record at the address into record (its buffers are reused).
void ReadIrCodeRecord(const ConfigImage& image, std::uint32_t address, IrCodeRecord& record);
