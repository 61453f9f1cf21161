#pragma once
// The walk of a configuration file: the HOME, DEVICE and MACRO lists, each
// device with its hard keys and panels, and depth first the frames and
// buttons on them, every IR code expanded. Everything goes to a sink.
//
// Bounds, so that a damaged or crafted file lists in little time and space:
// - a device chain that comes back to a device of the same chain, a panel
//   chain that comes back to a panel of the same chain, and a frame that
//   holds a frame open on the current path, end there with an error; a record
//   referenced from several places is listed at each of them;
// - a repeated reference to an IR code reuses the decodes of its first
//   analysis when no external decoder library is loaded, and its analysis
//   counts once against the work limit;
// - the walk stops, with an error, once the text listing has grown past
//   WalkLimits::listingBytes, another format's own output past
//   WalkLimits::outputBytes, or the walk and the analyses have taken more
//   than WalkLimits::steps steps. It stops at the next device, panel, child entry or
//   IR code, so the code being listed when a limit is passed is listed whole.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "config/address_bits.h"
#include "config/config_image.h"
#include "config/decode_memo.h"
#include "config/ir_code_record.h"
#include "config/listing_sink.h"
#include "config/record_layout.h"
#include "decoders/code_analysis.h"

constexpr std::uint64_t kListingLimitBytes = std::uint64_t{40} << 20;
constexpr std::uint64_t kWalkStepLimit = std::uint64_t{1} << 27;
// A JSON document is a few times its text listing; only a file crafted to
// list almost nothing as text gets near this.
constexpr std::uint64_t kOutputLimitBytes = 8 * kListingLimitBytes;

struct WalkLimits {
  std::uint64_t steps = kWalkStepLimit;
  std::uint64_t listingBytes = kListingLimitBytes;
  std::uint64_t outputBytes = kOutputLimitBytes;
};

// Steps of the walk for each word of an IR code record converted and dumped.
constexpr std::uint64_t kStepsPerIrCodeWord = 8;

// Without a library, a record's decodes are kept from its first analysis
// when that took more than kShortAnalysisSteps steps; a shorter analysis is
// done once more (counted once) when the record is met again, and its
// decodes kept then. Those second analyses take kReanalysisStepBudget steps
// at most in a walk (and a short one more): past it, decodes are kept at once.
constexpr std::uint64_t kShortAnalysisSteps = 4096;
constexpr std::uint64_t kReanalysisStepBudget = std::uint64_t{1} << 20;

class ListingWalk {
 public:
  // library: the external decoder library, or nullptr.
  ListingWalk(const ConfigImage& image, MeasuredListing& sink, const DecoderLibrary* library,
              WalkLimits limits = {});

  // The three device lists, then the listing's end.
  void ListAll();
  // One device list from its head; hardKeys lists the labelled keys.
  void ListDevices(std::uint32_t head, const char* listName, bool hardKeys);
  // The IR code record at the address, as an action refers to it.
  void ListIrCode(std::uint32_t address);

  std::uint64_t Steps() const { return steps_; }

 private:
  // One list of child entries under walk: a panel's or a frame's.
  struct ChildList {
    std::uint32_t firstEntry;
    std::uint32_t count;
    std::uint32_t nextIndex;
    std::uint32_t frame;  // masked frame address, or 0 for a panel's own list
  };

  std::uint32_t Read(std::uint32_t address, int width);
  LabelRead ReadLabel(std::uint32_t field);
  bool Step(std::uint64_t steps = 1);
  bool StepWithRoom();
  void Stop(LimitKind why);
  bool HasIrCode(std::uint32_t actionList) const;
  void ListHardKeys(std::uint32_t device, bool hardKeys);
  void ListPanels(std::uint32_t panel);
  void ListChildren(std::uint32_t firstEntry, std::uint32_t count);
  void ListFrameEntry(std::uint32_t entry, std::vector<ChildList>& open);
  void ListButton(std::uint32_t button, std::uint32_t entry);
  void ListUnknownChild(std::uint32_t entry);
  void ListActions(std::uint32_t actionList);
  void ListOtherActions(std::uint32_t actionList);
  void AnalyseCode(std::uint32_t address);
  Placement PlacementOf(std::uint32_t entry, std::uint32_t record) const;
  bool OnPath(std::uint32_t frame) const;
  void SetOnPath(std::uint32_t frame, bool on);

  const ConfigImage& image_;
  MeasuredListing& sink_;
  const RecordLayout& layout_;
  CodeAnalyzer analyzer_;
  const WalkLimits limits_;
  const bool details_;
  const bool extendedDecodes_;
  std::uint64_t steps_ = 0;
  bool stopped_ = false;
  IrCodeRecord record_;
  // Without a library: the records analysed so far, by masked address, and
  // the decodes of those met again or whose analysis was long (most records
  // of a file are referenced once, and keeping every decode would cost more
  // than a short analysis done twice).
  AddressBits analysed_;
  DecodeMemo memo_;
  // The steps of the analyses done again, which count nothing against the
  // work limit: past kReanalysisStepBudget every new record's decodes are
  // kept at once.
  std::uint64_t reanalysisSteps_ = 0;
  // The decodes of the code being listed.
  std::vector<Decode> decodes_;
  // The decode of a short Pronto form, or why it breaks its form.
  std::vector<Decode> shortForm_;
  std::string shortFormError_;
  // Frames open on the current path, one bit per address of the image
  // (frames further on hold no children).
  std::vector<std::uint64_t> framesOnPath_;
};
