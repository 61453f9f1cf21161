#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

// Lists the IR code record at the address: its name, the decodes found in its
// bursts, its carrier frequency and its words in hexadecimal.
void ConvertIrCode(std::uint32_t address);

struct SignalContext;
using SignalAnalysis = void (*)(SignalContext& context);

// The same with an analysis of the caller's in place of the built-in one.
void ConvertIrCodeWith(std::uint32_t address, SignalAnalysis analysis);

// Time unit of a learned code in microseconds: frequency word x 0.241246,
// computed in double and rounded to float.
float TimeUnitUs(std::uint32_t frequencyWord);

// While alive, a repeated reference to an IR code record lists the decodes of
// its first analysis again without analysing it anew, when no external
// decoder library is loaded: the decodes then depend only on the record's
// bytes. With the library loaded every reference is analysed, so that the
// library is asked each time. One memo is alive at a time.
class IrCodeMemo {
 public:
  IrCodeMemo();
  ~IrCodeMemo();
  IrCodeMemo(const IrCodeMemo&) = delete;
  IrCodeMemo& operator=(const IrCodeMemo&) = delete;

  // Decodes listed for the record at the (masked) address, or nullptr.
  const std::string* Find(std::uint32_t address) const;
  // Where an analysis writes its decodes before they go to the listing:
  // nullptr when no scratch file can be had, and the analysis then writes to
  // the listing directly.
  static std::FILE* Scratch();
  void Keep(std::uint32_t address, std::string decodes);

 private:
  std::unordered_map<std::uint32_t, std::string> decodes_;
};
