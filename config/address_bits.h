#pragma once
// One bit for every address of the configuration image, all clear at first.
// The bits are kept in pages of their own, each made (zeroed) only when a bit
// in it is first set, so that a walk that marks a few places touches a few
// pages rather than the whole set of bits.
#include <cstdint>
#include <memory>

#include "config/file_format.h"

class AddressBits {
 public:
  // Addresses at or past the image's end hold no bit: they test clear and
  // are not set.
  static bool Holds(std::uint32_t address) { return address < kConfigImageSize; }

  bool Test(std::uint32_t address) const {
    const std::uint64_t* word = Word(address);
    return word != nullptr && (*word & Bit(address)) != 0;
  }

  void Set(std::uint32_t address) {
    if (!Holds(address)) return;
    std::unique_ptr<std::uint64_t[]>& page = pages_[address / kAddressesPerPage];
    if (page == nullptr) page.reset(new std::uint64_t[kWordsPerPage]());
    *Word(address) |= Bit(address);
  }

  void Clear(std::uint32_t address) {
    std::uint64_t* word = Word(address);
    if (word != nullptr) *word &= ~Bit(address);
  }

 private:
  // A 4 KiB page of bits.
  static constexpr std::uint32_t kWordsPerPage = 512;
  static constexpr std::uint32_t kAddressesPerPage = 64 * kWordsPerPage;
  static_assert(kConfigImageSize % kAddressesPerPage == 0, "whole pages of bits");

  static std::uint64_t Bit(std::uint32_t address) { return std::uint64_t{1} << (address % 64); }
  // The word that holds the address's bit; nullptr while its page is not made.
  std::uint64_t* Word(std::uint32_t address) const {
    if (!Holds(address)) return nullptr;
    std::uint64_t* page = pages_[address / kAddressesPerPage].get();
    return page != nullptr ? page + address % kAddressesPerPage / 64 : nullptr;
  }

  std::unique_ptr<std::uint64_t[]> pages_[kConfigImageSize / kAddressesPerPage];
};
