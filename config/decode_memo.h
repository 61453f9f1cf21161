#pragma once
// The decodes of the IR code records analysed so far, by record address, so
// that a record referenced again is listed with the decodes of its first
// analysis. Most decodes are a built-in decoder's: small numbers and flags.
// Those are kept in a compact form (under a quarter of a Decode), so that a
// file of thousands of codes touches few pages; any other decode (with
// texts, parameters or numbers past 32 bits) is kept whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocols/decode.h"

class DecodeMemo {
 public:
  // Room for about this many records and decodes without moving them.
  void Reserve(std::size_t records, std::size_t decodes);

  // Puts the decodes of the record at the address (bit 31 clear) into
  // `decodes` (cleared first) and returns true; when the record is new,
  // returns false, and Add then takes its decodes.
  bool Find(std::uint32_t address, std::vector<Decode>& decodes);
  void Add(const Decode* decodes, std::size_t count);

 private:
  // A decode's numbers and flags; whole: the index of the decode kept whole,
  // or -1.
  struct PackedDecode {
    std::uint64_t errorWord;
    std::uint64_t bits;
    std::int32_t device;
    std::int32_t subdevice;
    std::int32_t function;
    std::int32_t unit;
    std::int32_t whole;
    ProtocolId protocol;
    DecodeSource source;
    std::uint8_t bitCount;
    std::uint8_t efcCount;
    std::uint8_t efc[4];
    std::uint8_t flags;
  };
  // A slot of the table of records: the address with bit 31 set (0 for a
  // free slot), its first packed decode and their count.
  struct Slot {
    std::uint32_t key;
    std::uint32_t first;
    std::uint32_t count;
  };

  static bool Packable(const Decode& decode);
  static PackedDecode Pack(const Decode& decode);
  static void Unpack(const PackedDecode& packed, Decode& decode);
  Slot& SlotOf(std::uint32_t key);
  void Grow();

  std::vector<Slot> slots_;  // 2^slotBits_ of them, at most half in use
  int slotBits_ = 0;
  std::size_t used_ = 0;
  Slot* added_ = nullptr;  // the new record's, for Add
  std::vector<PackedDecode> packed_;
  std::vector<Decode> whole_;
};
