/*
 * Maps record addresses to runs of decodes through a hash table. Find either rebuilds a known
 * record's decodes or claims a slot for a new one, and Add then fills that slot. Add must follow
 * the Find that returned false before any other Find, which could move the slots or claim another.
 * Each run lies in packed_ in the order given, with entries that point into whole_ for decodes
 * that do not fit the compact form.
 */
#include "config/decode_memo.h"

#include <algorithm>
#include <limits>

namespace {

// Set in every key, so that a record at address 0 differs from a free slot, whose key is 0.
constexpr std::uint32_t kUsedKey = 0x80000000u;
constexpr int kFirstSlotBits = 6;
// kNoNumber as a packed number.
constexpr std::int32_t kNoPackedNumber = std::numeric_limits<std::int32_t>::min();

constexpr std::uint8_t kPackedErrorWord = 1;
constexpr std::uint8_t kPackedToggle = 2;
constexpr std::uint8_t kPackedBackHalf = 4;

// The lower bound is strict because the 32-bit minimum stands for kNoNumber; a real number of that
// value is kept whole instead.
bool FitsPacked(std::int64_t number) {
  return number == kNoNumber ||
         (number > kNoPackedNumber && number <= std::numeric_limits<std::int32_t>::max());
}

std::int32_t PackedNumber(std::int64_t number) {
  return number == kNoNumber ? kNoPackedNumber : static_cast<std::int32_t>(number);
}

std::int64_t UnpackedNumber(std::int32_t number) {
  return number == kNoPackedNumber ? kNoNumber : number;
}

}  // namespace

// A decode made afresh and given the packed fields equals the one packed
// when everything else about it is as a fresh decode has it.
bool DecodeMemo::Packable(const Decode& decode) {
  // Tests the fields that Unpack does not restore, then the ranges of those it narrows. A field
  // added to Decode must be packed or tested here, or a repeated record would lose it. A device of
  // 5000000000, for instance, sends the decode to whole_.
  return decode.libraryProtocol.empty() && decode.miscText.empty() && decode.extraText.empty() &&
         decode.extendedName[0] == '\0' && !decode.deviceIsDefault && !decode.subdeviceIsDefault &&
         !decode.functionIsDefault && decode.parameters.empty() && FitsPacked(decode.device) &&
         FitsPacked(decode.subdevice) && FitsPacked(decode.function) && FitsPacked(decode.unit) &&
         decode.bitCount >= 0 && decode.bitCount <= std::numeric_limits<std::uint8_t>::max();
}

DecodeMemo::PackedDecode DecodeMemo::Pack(const Decode& decode) {
  PackedDecode packed{};
  packed.errorWord = decode.errorWord;
  packed.bits = decode.bits;
  packed.device = PackedNumber(decode.device);
  packed.subdevice = PackedNumber(decode.subdevice);
  packed.function = PackedNumber(decode.function);
  packed.unit = PackedNumber(decode.unit);
  // Negative marks the numbers here as the decode itself; Add stores an index of 0 or more
  // otherwise.
  packed.whole = -1;
  packed.protocol = decode.protocol;
  packed.source = decode.source;
  packed.bitCount = static_cast<std::uint8_t>(decode.bitCount);
  packed.efcCount = decode.efcCount;
  std::copy(decode.efc, decode.efc + 4, packed.efc);
  packed.flags = static_cast<std::uint8_t>((decode.hasErrorWord ? kPackedErrorWord : 0) |
                                           (decode.toggle ? kPackedToggle : 0) |
                                           (decode.backHalf ? kPackedBackHalf : 0));
  return packed;
}

// Writes the packed fields alone, so `decode` must be freshly made, as Find's emplace_back gives
// it.
void DecodeMemo::Unpack(const PackedDecode& packed, Decode& decode) {
  decode.errorWord = packed.errorWord;
  decode.bits = packed.bits;
  decode.device = UnpackedNumber(packed.device);
  decode.subdevice = UnpackedNumber(packed.subdevice);
  decode.function = UnpackedNumber(packed.function);
  decode.unit = UnpackedNumber(packed.unit);
  decode.protocol = packed.protocol;
  decode.source = packed.source;
  decode.bitCount = packed.bitCount;
  decode.efcCount = packed.efcCount;
  std::copy(packed.efc, packed.efc + 4, decode.efc);
  decode.hasErrorWord = (packed.flags & kPackedErrorWord) != 0;
  decode.toggle = (packed.flags & kPackedToggle) != 0;
  decode.backHalf = (packed.flags & kPackedBackHalf) != 0;
}

// Twice the records keeps the table at most half full: 100 records take 256 slots. Meant for an
// empty memo, since the assignment drops the slots in use but leaves used_ as it was.
void DecodeMemo::Reserve(std::size_t records, std::size_t decodes) {
  int bits = kFirstSlotBits;
  while ((std::size_t{1} << bits) < 2 * records) ++bits;
  slotBits_ = bits;
  slots_.assign(std::size_t{1} << bits, Slot{0, 0, 0});
  packed_.reserve(decodes);
}

// Open addressing: the slot of the key, or the free slot where it goes.
DecodeMemo::Slot& DecodeMemo::SlotOf(std::uint32_t key) {
  // The size is a power of two, so the mask wraps the probe to the start. The probe ends because
  // at least half the slots are free.
  const std::size_t mask = slots_.size() - 1;
  // Fibonacci hashing: the top bits of the product, which every bit of the
  // address reaches.
  std::size_t at = static_cast<std::uint32_t>(key * 0x9E3779B9u) >> (32 - slotBits_);
  while (slots_[at].key != 0 && slots_[at].key != key) at = (at + 1) & mask;
  return slots_[at];
}

// A key's place depends on slotBits_, so each used slot is inserted anew. References to slots go
// stale, while the indexes they hold into packed_ stay good.
void DecodeMemo::Grow() {
  slotBits_ = slots_.empty() ? kFirstSlotBits : slotBits_ + 1;
  std::vector<Slot> old(std::size_t{1} << slotBits_, Slot{0, 0, 0});
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.key != 0) SlotOf(slot.key) = slot;
  }
}

bool DecodeMemo::Find(std::uint32_t address, std::vector<Decode>& decodes) {
  if (slots_.empty()) Grow();
  const std::uint32_t key = address | kUsedKey;
  Slot* slot = &SlotOf(key);
  if (slot->key == 0) {
    // Only a record that takes a slot can fill the table past half.
    if (2 * (used_ + 1) > slots_.size()) {
      // With 64 slots the 33rd record gets here, as 66 is more than 64. The slot found before
      // belongs to the old table, so the key is looked up again.
      Grow();
      slot = &SlotOf(key);
    }
    *slot = {key, 0, 0};
    ++used_;
    // The slot is already taken with a count of 0: without an Add, the next Find of this address
    // would return true with no decodes.
    added_ = slot;
    return false;
  }
  decodes.clear();
  const PackedDecode* packed = packed_.data() + slot->first;
  for (std::uint32_t i = 0; i < slot->count; ++i, ++packed) {
    if (packed->whole >= 0) {
      decodes.push_back(whole_[static_cast<std::size_t>(packed->whole)]);
    } else {
      Unpack(*packed, decodes.emplace_back());
    }
  }
  return true;
}

void DecodeMemo::Add(const Decode* decodes, std::size_t count) {
  // An index rather than a pointer, as packed_ may move while it grows. A count of 0 is kept too,
  // so a record without decodes is not analysed again.
  added_->first = static_cast<std::uint32_t>(packed_.size());
  added_->count = static_cast<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    PackedDecode packed{};
    if (Packable(decodes[i])) {
      packed = Pack(decodes[i]);
    } else {
      // The index is taken before the push. The entry still goes into packed_, which keeps the run
      // contiguous and in order.
      packed.whole = static_cast<std::int32_t>(whole_.size());
      whole_.push_back(decodes[i]);
    }
    packed_.push_back(packed);
  }
}
