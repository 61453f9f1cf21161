#pragma once
// The decodes of the IR code records analysed so far, by record address, so
// that a record referenced again is listed with the decodes of its first
// analysis. Most decodes are a built-in decoder's: numbers and flags only.
// Those are kept in a compact form (about a third of a Decode), so that a
// file of thousands of codes touches few pages; a decode with texts or
// parameters (an extended one) is kept whole.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "protocols/decode.h"

class DecodeMemo {
 public:
  // Room for about this many records and decodes without moving them.
  void Reserve(std::size_t records, std::size_t decodes);

  // Puts the decodes of the record at the address into `decodes` (cleared
  // first) and returns true; when the record is new, returns false, and
  // Add then takes its decodes.
  bool Find(std::uint32_t address, std::vector<Decode>& decodes);
  void Add(const Decode* decodes, std::size_t count);

 private:
  // A decode's numbers and flags; whole: the index of the decode kept whole,
  // or -1.
  struct PackedDecode {
    std::int64_t device;
    std::int64_t subdevice;
    std::int64_t function;
    std::int64_t unit;
    std::uint64_t errorWord;
    std::uint64_t bits;
    std::int32_t bitCount;
    std::int32_t whole;
    ProtocolId protocol;
    DecodeSource source;
    std::uint8_t efcCount;
    std::uint8_t efc[4];
    bool hasErrorWord;
    bool toggle;
    bool backHalf;
  };
  struct Span {
    std::size_t first;
    std::size_t count;
  };

  static bool Plain(const Decode& decode);

  std::unordered_map<std::uint32_t, Span> spans_;
  Span* added_ = nullptr;  // the new record's, for Add
  std::vector<PackedDecode> packed_;
  std::vector<Decode> whole_;
};
