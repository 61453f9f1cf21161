#pragma once
#include <cstdint>
#include <memory>

// Lists every device of one device list, starting at its head: the device's
// name, its action list and hard keys, then its panels with their frames and
// buttons, depth first. hardKeys switches the Left and Right keys on or off.
void ListDevices(std::uint32_t head, const char* listName, bool hardKeys);

// True when the action list at the address holds at least one IR code action.
bool HasIrCode(std::uint32_t actionList);

// Bounds on the walk of one configuration image, so that a damaged or crafted
// file lists in little time and space. While a WalkLimits is alive:
// - every panel and every frame record is listed at most once; a later
//   reference to it prints an error in its place;
// - a repeated reference to an IR code reuses the decodes of its first
//   analysis (IrCodeMemo) when no external decoder library is loaded;
// - the walk stops, with an error, once the listing has grown past
//   kListingLimitBytes or the walk and the analysis have taken more than
//   kWalkStepLimit steps.
// The walk stops at the next device, panel, child entry or IR code, so the
// code being listed when a limit is passed is still listed whole.
// ListConfigImage holds one for the three device lists; ListDevices makes its
// own when none is alive, and uses the one alive otherwise (so a test can set
// limits of its own around ListConfigImage).
constexpr long kListingLimitBytes = 40L * 1024 * 1024;
constexpr std::uint64_t kWalkStepLimit = std::uint64_t{1} << 27;

class WalkLimits {
 public:
  explicit WalkLimits(std::uint64_t stepLimit = kWalkStepLimit,
                      long listingLimitBytes = kListingLimitBytes);
  ~WalkLimits();
  WalkLimits(const WalkLimits&) = delete;
  WalkLimits& operator=(const WalkLimits&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state_;
};
