#include "config/device_walk.h"

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "analysis/segmentation.h"
#include "config/config_image.h"
#include "config/listing.h"
#include "ircode/ir_code.h"

struct WalkLimits::State {
  std::uint64_t walkSteps = 0;
  std::uint64_t analysisStepsAtStart = AnalysisSteps();
  std::uint64_t stepLimit = kWalkStepLimit;
  long listingLimitBytes = kListingLimitBytes;
  bool stopped = false;
  IrCodeMemo irCodes;
};

namespace {

WalkLimits::State* activeWalk = nullptr;

void StopWalk(const char* why) {
  std::fprintf(listing, "\nError: %s, listing stopped", why);
  activeWalk->stopped = true;
}

// Counts steps of the walk; false once the walk has stopped.
bool Step(std::uint64_t steps = 1) {
  WalkLimits::State& walk = *activeWalk;
  if (walk.stopped) return false;
  walk.walkSteps += steps;
  if (walk.walkSteps + (AnalysisSteps() - walk.analysisStepsAtStart) > walk.stepLimit) {
    StopWalk("too much work");
    return false;
  }
  return true;
}

// Step() for a step that prints: also false once the listing is too long.
bool StepWithRoom() {
  if (!Step()) return false;
  if (std::ftell(listing) > activeWalk->listingLimitBytes) {
    StopWalk("listing too long");
    return false;
  }
  return true;
}

// DeviceRecord fields.
constexpr std::uint32_t kDeviceNext = 0;
constexpr std::uint32_t kDeviceName = 4;
constexpr std::uint32_t kDeviceFirstPanel = 60;

// PanelRecord and FrameRecord fields.
constexpr std::uint32_t kPanelNext = 0;
constexpr std::uint32_t kPanelName = 4;
constexpr std::uint32_t kPanelChildCount = 8;
constexpr std::uint32_t kPanelChildren = 10;
constexpr std::uint32_t kFrameChildCount = 18;
constexpr std::uint32_t kFrameChildren = 20;

// ChildEntry fields.
constexpr std::uint32_t kChildEntrySize = 9;
constexpr std::uint32_t kChildFirstValue = 0;
constexpr std::uint32_t kChildSecondValue = 2;
constexpr std::uint32_t kChildRecord = 4;
constexpr std::uint32_t kChildKind = 8;
constexpr std::uint8_t kChildFrame = 0;
constexpr std::uint8_t kChildButton = 1;

// ButtonRecord fields.
constexpr std::uint32_t kButtonActions = 4;
constexpr std::uint32_t kButtonName = 8;

// ActionList and ActionEntry fields.
constexpr std::uint32_t kActionEntries = 2;
constexpr std::uint32_t kActionEntrySize = 9;
constexpr std::uint32_t kActionIrCode = 5;
constexpr std::uint8_t kActionTypeIrCode = 1;

// Walk steps for each word of an IR code record converted and dumped.
constexpr std::uint64_t kStepsPerIrCodeWord = 8;

struct HardKey {
  std::uint32_t actionsField;
  bool leftOrRight;
  const char* heading;
  std::uint32_t nameField;  // 0: the key has no name of its own
};

constexpr HardKey kHardKeys[] = {
    {16, false, "\n\tAction ", 0}, {20, true, "\n\tLeft  ", 52},
    {24, true, "\n\tRight  ", 56}, {28, false, "\n\tVol-  ", 0},
    {32, false, "\n\tVol+  ", 0},  {36, false, "\n\tChan- ", 0},
    {40, false, "\n\tChan+ ", 0},  {44, false, "\n\tMute ", 0},
};

std::uint32_t ActionEntry(std::uint32_t actionList, std::uint32_t index) {
  return actionList + kActionEntries + kActionEntrySize * index;
}

void ListActions(std::uint32_t actionList) {
  const std::uint32_t count = PeekByte(actionList);
  for (std::uint32_t i = 0; i < count && Step(); ++i) {
    const std::uint32_t entry = ActionEntry(actionList, i);
    if (PeekByte(entry) != kActionTypeIrCode) continue;
    const std::uint32_t irCode = ReadChecked(entry + kActionIrCode, 4);
    // Converting and dumping a record takes steps in proportion to its words.
    const std::uint32_t total = PeekByte(irCode) << 8 | PeekByte(irCode + 1);
    if (!StepWithRoom()) return;
    ConvertIrCode(irCode);
    if (!Step(kStepsPerIrCodeWord * (total / 2))) return;
  }
}

void ListButton(std::uint32_t button) {
  const std::uint32_t actionList = ReadChecked(button + kButtonActions, 4);
  // An action list address of 0 means the button has none.
  if ((actionList & kAddressMask) == 0 || !Step(PeekByte(actionList)) || !HasIrCode(actionList)) {
    return;
  }
  std::fputs("\n\t", listing);
  PrintLabel(ReadChecked(button + kButtonName, 4));
  ListActions(actionList);
}

void ListUnknownChild(std::uint32_t entry) {
  const std::uint32_t record = ReadChecked(entry + kChildRecord, 4);
  const std::uint32_t firstValue = ReadChecked(entry + kChildFirstValue, 2);
  const std::uint32_t secondValue = ReadChecked(entry + kChildSecondValue, 2);
  std::fprintf(listing, "\n\tUnknown(%08X)=%d,%d", record, static_cast<int>(firstValue),
               static_cast<int>(secondValue));
}

// One list of child entries under walk: a panel's or a frame's.
struct ChildList {
  std::uint32_t firstEntry;
  std::uint32_t count;
  std::uint32_t nextIndex;
  std::uint32_t frame;  // masked frame address, or 0 for a panel's own list
};

// Lists a panel's children depth first. Frames nest to any depth the file
// holds, so the walk keeps its own stack; a frame already open on the current
// path is not entered again.
void ListChildren(std::uint32_t firstEntry, std::uint32_t count) {
  std::vector<ChildList> open{{firstEntry, count, 0, 0}};
  std::unordered_set<std::uint32_t> framesOnPath;
  while (!open.empty() && StepWithRoom()) {
    ChildList& list = open.back();
    if (list.nextIndex == list.count) {
      framesOnPath.erase(list.frame);
      open.pop_back();
      continue;
    }
    const std::uint32_t entry = list.firstEntry + kChildEntrySize * list.nextIndex++;
    const std::uint8_t kind = PeekByte(entry + kChildKind);
    if (kind == kChildButton) {
      const std::uint32_t button = ReadChecked(entry + kChildRecord, 4);
      if ((button & kAddressMask) != 0) ListButton(button);
    } else if (kind == kChildFrame) {
      const std::uint32_t frame = ReadChecked(entry + kChildRecord, 4);
      if ((frame & kAddressMask) == 0) continue;  // 0 means no record
      if (!framesOnPath.insert(frame & kAddressMask).second) {
        std::fprintf(listing, "\n\tError in frame: %08X contains itself", frame);
        continue;
      }
      const std::uint32_t childCount = ReadChecked(frame + kFrameChildCount, 1);
      open.push_back({frame + kFrameChildren, childCount, 0, frame & kAddressMask});
    } else {
      ListUnknownChild(entry);
    }
  }
}

// A panel met again on the same chain ends the chain.
void ListPanels(std::uint32_t panel) {
  std::unordered_set<std::uint32_t> chain;
  while (panel != 0 && StepWithRoom()) {
    if (!chain.insert(panel & kAddressMask).second) {
      std::fprintf(listing, "\nError in panel list: %08X listed already", panel);
      return;
    }
    std::fputs("\npanel ", listing);
    PrintLabel(ReadChecked(panel + kPanelName, 4));
    const std::uint32_t childCount = ReadChecked(panel + kPanelChildCount, 1);
    ListChildren(panel + kPanelChildren, childCount);
    panel = ReadChecked(panel + kPanelNext, 4);
  }
}

void ListHardKeys(std::uint32_t device, bool hardKeys) {
  for (const HardKey& key : kHardKeys) {
    if (key.leftOrRight && !hardKeys) continue;
    const std::uint32_t actionList = ReadChecked(device + key.actionsField, 4);
    if (actionList == 0 || PeekByte(actionList) == 0) continue;
    std::fputs(key.heading, listing);
    if (key.nameField != 0) PrintLabel(ReadChecked(device + key.nameField, 4));
    ListActions(actionList);
  }
}

}  // namespace

bool HasIrCode(std::uint32_t actionList) {
  const std::uint32_t count = PeekByte(actionList);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (PeekByte(ActionEntry(actionList, i)) == kActionTypeIrCode) return true;
  }
  return false;
}

WalkLimits::WalkLimits(std::uint64_t stepLimit, long listingLimitBytes) {
  if (activeWalk == nullptr) {
    state_ = std::make_unique<State>();
    state_->stepLimit = stepLimit;
    state_->listingLimitBytes = listingLimitBytes;
    activeWalk = state_.get();
  }
}

WalkLimits::~WalkLimits() {
  if (state_ != nullptr) activeWalk = nullptr;
}

void ListDevices(std::uint32_t head, const char* listName, bool hardKeys) {
  const WalkLimits limits;  // the caller's, when it holds one
  std::unordered_set<std::uint32_t> listed;
  std::uint32_t device = head;
  while (device != 0 && StepWithRoom()) {
    if (!listed.insert(device & kAddressMask).second) {
      std::fprintf(listing, "\n\nError in %s list: %08X listed already", listName, device);
      return;
    }
    std::fprintf(listing, "\n\n%s(%08X) ", listName, device);
    PrintLabel(ReadChecked(device + kDeviceName, 4));
    ListHardKeys(device, hardKeys);
    const std::uint32_t firstPanel = ReadChecked(device + kDeviceFirstPanel, 4);
    if (firstPanel != 0) ListPanels(firstPanel);
    device = ReadChecked(device + kDeviceNext, 4);
  }
}
