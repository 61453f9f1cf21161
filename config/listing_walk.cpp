/*
 * Walks the three device lists of a configuration image down through keys, panels, frames and
 * buttons to the IR codes, handing each item to the sink as it is met. A failed checked read
 * yields 0 and is reported at once by Read or counted in the event by ReadLabel, so the order of
 * calls fixes where errors appear; direct Peek and Value calls report nothing. Step and
 * StepWithRoom charge the work and compare the output sizes. Once a limit is passed, stopped_
 * stays set and the loops wind down, but every Begin event already sent still gets its End.
 */
#include "config/listing_walk.h"

#include "config/file_format.h"
#include "config/screen_records.h"
#include "decoders/short_form_decode.h"

namespace {

struct DeviceList {
  std::uint32_t headField;
  const char* name;
  bool hardKeys;
};

// The order of the rows is the order of the listing.
constexpr DeviceList kDeviceLists[] = {
    {kHeaderHomeList, "HOME", true},
    {kHeaderDeviceList, "DEVICE", true},
    {kHeaderMacroList, "MACRO", false},
};

std::uint32_t ActionEntry(std::uint32_t actionList, std::uint32_t index) {
  return actionList + kActionEntries + kActionEntrySize * index;
}

}  // namespace

// The image and the sink are held by reference and must outlive the walk. What the sink wants is
// asked once, here. framesOnPath_ packs 64 addresses into a word, so kConfigImageSize has to be a
// multiple of 64 for the last addresses to have a bit.
ListingWalk::ListingWalk(const ConfigImage& image, MeasuredListing& sink,
                         const DecoderLibrary* library, WalkLimits limits)
    : image_(image),
      sink_(sink),
      layout_(LayoutFor(image.Capabilities())),
      analyzer_(library, sink.WantsExtendedDecodes()),
      limits_(limits),
      details_(sink.WantsDetails()),
      extendedDecodes_(sink.WantsExtendedDecodes()),
      framesOnPath_(kConfigImageSize / 64, 0) {}

// Only the start address is tested. The 0 given for a failed read then acts as "no record" or "no
// children" in the callers, which ends that branch.
std::uint32_t ListingWalk::Read(std::uint32_t address, int width) {
  if (image_.Beyond(address)) {
    sink_.ReadError();
    return 0;
  }
  return image_.Value(address, width);
}

// A failed field leaves address 0, whose label is still looked up; the failure travels in
// fieldErrors so that the sink can place it within the item.
LabelRead ListingWalk::ReadLabel(std::uint32_t field) {
  LabelRead read;
  std::uint32_t address = 0;
  if (image_.Beyond(field)) {
    read.fieldErrors = 1;
  } else {
    address = image_.Value(field, 4);
  }
  read.label = image_.LabelAt(address);
  return read;
}

// Runs once at most in a walk, as Step refuses before reaching it again when stopped_ is set.
void ListingWalk::Stop(LimitKind why) {
  sink_.LimitReached(why);
  stopped_ = true;
}

// The limit itself is still allowed: with a limit of 10, the tenth step passes and the eleventh
// stops the walk. AnalyseCode adds to steps_ directly, so an overrun there is noticed at the next
// call here.
bool ListingWalk::Step(std::uint64_t steps) {
  if (stopped_) return false;
  steps_ += steps;
  if (steps_ > limits_.steps) {
    Stop(LimitKind::kWork);
    return false;
  }
  return true;
}

// Step() for a step that lists something: also false once the listing (or
// the format's own output) is too long.
bool ListingWalk::StepWithRoom() {
  // Asked first, so a walk already stopped reports no second limit.
  if (!Step()) return false;
  if (sink_.TextBytes() > limits_.listingBytes || sink_.OwnBytes() > limits_.outputBytes) {
    Stop(LimitKind::kListingSize);
    return false;
  }
  return true;
}

// Reads silently, as a button without an IR code must leave no trace in the text listing. The
// count is a single byte, so at most 255 entries are scanned.
bool ListingWalk::HasIrCode(std::uint32_t actionList) const {
  const std::uint32_t count = image_.Peek(actionList + kActionCount);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (image_.Peek(ActionEntry(actionList, i) + kActionType) == kActionTypeIrCode) return true;
  }
  return false;
}

void ListingWalk::ListAll() {
  for (const DeviceList& list : kDeviceLists) {
    sink_.BeginList(list.name);
    const std::uint32_t head = Read(list.headField, 4);
    // After a limit stop the later lists still begin and end, but ListDevices leaves at its first
    // StepWithRoom.
    if (head != 0) ListDevices(head, list.name, list.hardKeys);
    sink_.EndList();
  }
  sink_.EndListing();
}

void ListingWalk::ListDevices(std::uint32_t head, const char* listName, bool hardKeys) {
  std::unordered_set<std::uint32_t> listed;
  std::uint32_t device = head;
  while (device != 0 && StepWithRoom()) {
    // Addresses are compared masked, so links differing only in the other bits count as the same
    // device. For a chain A, B, A, both are listed once and the third link gives CycleFound,
    // before any BeginDevice that would need closing.
    if (!listed.insert(device & kAddressMask).second) {
      sink_.CycleFound(CycleKind::kDeviceList, listName, device);
      return;
    }
    DeviceEvent event{listName, device, ReadLabel(device + kDeviceName)};
    if (details_) event.screen = ReadDeviceScreen(image_, device);
    sink_.BeginDevice(event);
    ListHardKeys(device, hardKeys);
    const std::uint32_t firstPanel = Read(device + layout_.deviceFirstPanel, 4);
    if (firstPanel != 0) ListPanels(firstPanel);
    // Read before EndDevice, so a failed link is reported inside the device it belongs to; its 0
    // ends the chain.
    device = Read(device + kDeviceNext, 4);
    sink_.EndDevice();
  }
}

void ListingWalk::ListHardKeys(std::uint32_t device, bool hardKeys) {
  for (std::size_t i = 0; i < layout_.keyCount; ++i) {
    const HardKeyField& key = layout_.keys[i];
    // Skipped before the read, so a labelled key that is not wanted cannot cause a read error.
    if (key.labelled && !hardKeys) continue;
    const std::uint32_t actionList = Read(device + key.actions, 4);
    if (actionList == 0 || image_.Peek(actionList + kActionCount) == 0) continue;
    HardKeyEvent event{key.heading, key.name, key.labelled, {}, actionList};
    // Read only once the key is known to have actions, so an unlisted key reports no label error.
    if (key.labelled) event.label = ReadLabel(device + key.label);
    sink_.BeginHardKey(event);
    ListActions(actionList);
    sink_.EndHardKey();
  }
}

// A panel met again on the same chain ends the chain.
void ListingWalk::ListPanels(std::uint32_t panel) {
  // Local to this chain: a panel shared by two devices is listed under both.
  std::unordered_set<std::uint32_t> chain;
  while (panel != 0 && StepWithRoom()) {
    if (!chain.insert(panel & kAddressMask).second) {
      sink_.CycleFound(CycleKind::kPanelList, nullptr, panel);
      return;
    }
    PanelEvent event{panel, ReadLabel(panel + kPanelName)};
    if (details_) event.hidden = PanelHidden(image_, panel);
    sink_.BeginPanel(event);
    const std::uint32_t childCount = Read(panel + kPanelChildCount, 1);
    ListChildren(panel + kPanelChildren, childCount);
    panel = Read(panel + kPanelNext, 4);
    sink_.EndPanel();
  }
}

bool ListingWalk::OnPath(std::uint32_t frame) const {
  // Address 130 is bit 2 of word 2. An address past the image has no bit and counts as not open.
  return frame < kConfigImageSize && ((framesOnPath_[frame / 64] >> (frame % 64)) & 1) != 0;
}

void ListingWalk::SetOnPath(std::uint32_t frame, bool on) {
  if (frame >= kConfigImageSize) return;
  const std::uint64_t bit = std::uint64_t{1} << (frame % 64);
  if (on) {
    framesOnPath_[frame / 64] |= bit;
  } else {
    framesOnPath_[frame / 64] &= ~bit;
  }
}

// Lists a panel's children depth first. Frames nest to any depth the file
// holds, so the walk keeps its own stack; a frame already open on the current
// path is not entered again.
void ListingWalk::ListChildren(std::uint32_t firstEntry, std::uint32_t count) {
  // The bottom entry is the panel's own list, which has no frame and so gets no EndFrame.
  std::vector<ChildList> open{{firstEntry, count, 0, 0}};
  while (!open.empty() && StepWithRoom()) {
    ChildList& list = open.back();
    if (list.nextIndex == list.count) {
      if (open.size() > 1) {
        SetOnPath(list.frame, false);
        sink_.EndFrame();
      }
      open.pop_back();
      continue;
    }
    // The index moves on before the entry is handled, because ListFrameEntry may grow the vector
    // and leave the list reference dangling; it must not be used after that call.
    const std::uint32_t entry = list.firstEntry + kChildEntrySize * list.nextIndex++;
    const std::uint8_t kind = image_.Peek(entry + kChildKind);
    if (kind == kChildButton) {
      const std::uint32_t button = Read(entry + kChildRecord, 4);
      if ((button & kAddressMask) != 0) ListButton(button, entry);
    } else if (kind == kChildFrame) {
      ListFrameEntry(entry, open);
    } else {
      ListUnknownChild(entry);
    }
  }
  // A limit stop leaves frames open: close them for the sink.
  for (std::size_t i = 1; i < open.size(); ++i) {
    SetOnPath(open[i].frame, false);
    sink_.EndFrame();
  }
}

// Opens the frame but does not list its children: it pushes their list, and the loop in
// ListChildren continues with that before returning to the parent.
void ListingWalk::ListFrameEntry(std::uint32_t entry, std::vector<ChildList>& open) {
  const std::uint32_t frame = Read(entry + kChildRecord, 4);
  const std::uint32_t masked = frame & kAddressMask;
  if (masked == 0) return;  // 0 means no record
  // Only open frames count, so a frame placed twice side by side is listed twice, while A holding
  // B holding A is cut at the second A.
  if (OnPath(masked)) {
    sink_.CycleFound(CycleKind::kFrame, nullptr, frame);
    return;
  }
  FrameEvent event{frame, Placement{}};
  if (details_) {
    event.placement = PlacementOf(entry, frame);
    event.screen = ReadFrameScreen(image_, layout_, frame);
  }
  sink_.BeginFrame(event);
  SetOnPath(masked, true);
  const std::uint32_t childCount = Read(frame + layout_.frameChildCount, 1);
  ChildList& list = open.emplace_back();
  list.firstEntry = frame + layout_.frameChildren;
  list.count = childCount;
  list.nextIndex = 0;
  list.frame = masked;
}

// The position comes from the child entry, the size from the record, at the same offsets for
// frames and buttons.
Placement ListingWalk::PlacementOf(std::uint32_t entry, std::uint32_t record) const {
  return {static_cast<std::uint16_t>(image_.Value(entry + kChildX, 2)),
          static_cast<std::uint16_t>(image_.Value(entry + kChildY, 2)),
          static_cast<std::uint16_t>(image_.Value(record + kFrameWidth, 2)),
          static_cast<std::uint16_t>(image_.Value(record + kFrameHeight, 2))};
}

void ListingWalk::ListButton(std::uint32_t button, std::uint32_t entry) {
  const std::uint32_t actionList = Read(button + kButtonActions, 4);
  // An action list address of 0 means the button has none.
  const bool hasActions = (actionList & kAddressMask) != 0;
  // Pays for the scan in HasIrCode beforehand, so buttons that list nothing still use up the work
  // limit.
  if (hasActions && !Step(image_.Peek(actionList + kActionCount))) return;
  const bool hasIrCode = hasActions && HasIrCode(actionList);
  if (!hasIrCode) {
    if (!details_) return;
    LabelRead name;
    name.label = image_.LabelAt(image_.Value(button + kButtonName, 4));
    ButtonEvent event{button, PlacementOf(entry, button), false, name, actionList};
    event.screen = ReadButtonScreen(image_, layout_, button);
    sink_.BeginButton(event);
    if (hasActions) ListOtherActions(actionList);
    sink_.EndButton();
    return;
  }
  ButtonEvent event{button, Placement{}, true, ReadLabel(button + kButtonName), actionList};
  if (details_) {
    event.placement = PlacementOf(entry, button);
    event.screen = ReadButtonScreen(image_, layout_, button);
  }
  sink_.BeginButton(event);
  ListActions(actionList);
  sink_.EndButton();
}

void ListingWalk::ListUnknownChild(std::uint32_t entry) {
  UnknownChildEvent child{0, image_.Peek(entry + kChildKind), 0, 0, 0};
  const std::uint32_t fields[] = {entry + kChildRecord, entry + kChildX, entry + kChildY};
  std::uint32_t* values[] = {&child.record, &child.firstValue, &child.secondValue};
  const int widths[] = {4, 2, 2};
  // A failed field keeps its 0 and is only counted, leaving the sink to report it ahead of the
  // line.
  for (int i = 0; i < 3; ++i) {
    if (image_.Beyond(fields[i])) {
      ++child.readErrors;
    } else {
      *values[i] = image_.Value(fields[i], widths[i]);
    }
  }
  sink_.UnknownChild(child);
}

void ListingWalk::ListActions(std::uint32_t actionList) {
  const std::uint32_t count = image_.Peek(actionList + kActionCount);
  for (std::uint32_t i = 0; i < count && Step(); ++i) {
    const std::uint32_t entry = ActionEntry(actionList, i);
    const std::uint8_t type = image_.Peek(entry + kActionType);
    if (type != kActionTypeIrCode) {
      if (details_) {
        sink_.OtherAction({type, image_.Value(entry + kActionFirstValue, 4),
                           image_.Value(entry + kActionIrCode, 4)});
      }
      continue;
    }
    const std::uint32_t irCode = Read(entry + kActionIrCode, 4);
    // Converting and dumping a record takes steps in proportion to its words.
    const std::uint32_t total = image_.Value(irCode + kIrCodeTotal, 2);
    // The room is checked before the record and its words are charged after it, so a code once
    // begun is listed whole. A total of 200 bytes is 100 words, or 800 steps.
    if (!StepWithRoom()) return;
    ListIrCode(irCode);
    if (!Step(kStepsPerIrCodeWord * (total / 2))) return;
  }
}

// The actions of a button without an IR code, for the sinks that show them.
void ListingWalk::ListOtherActions(std::uint32_t actionList) {
  // Takes no steps of its own: ListButton has already charged one for each action.
  const std::uint32_t count = image_.Peek(actionList + kActionCount);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = ActionEntry(actionList, i);
    sink_.OtherAction({image_.Peek(entry + kActionType), image_.Value(entry + kActionFirstValue, 4),
                       image_.Value(entry + kActionIrCode, 4)});
  }
}

// Puts the decodes of the learned code in record_ into decodes_. With the
// library loaded every reference is analysed, so that the library is asked
// each time; without it the decodes depend only on the record's bytes, and
// the record's first analysis alone counts against the work limit.
void ListingWalk::AnalyseCode(std::uint32_t address) {
  if (analyzer_.Library() != nullptr) {
    decodes_.clear();
    steps_ += analyzer_.Analyze(record_.code, decodes_);
    return;
  }
  const std::uint32_t key = address & kAddressMask;
  const bool again = analysed_.Test(key);
  // A record met again, or one past the bits, is looked up; when it is not
  // there, the memo takes the decodes of this analysis.
  const bool lookedUp = again || !AddressBits::Holds(key);
  // A hit fills decodes_ and costs no steps.
  if (lookedUp && memo_.Find(key, decodes_)) return;
  decodes_.clear();
  const std::uint64_t steps = analyzer_.Analyze(record_.code, decodes_);
  if (again) {
    // A short analysis that was not kept, done again: counted already.
    reanalysisSteps_ += steps;
  } else {
    steps_ += steps;
    analysed_.Set(key);
  }
  // The extended set spends a budget of the whole walk, which an analysis
  // done again would spend twice.
  const bool keep = lookedUp || steps > kShortAnalysisSteps ||
                    reanalysisSteps_ > kReanalysisStepBudget || extendedDecodes_;
  // Add takes no key: it stores under the one last missed by Find, hence the lookup here when none
  // was made above. An analysis of 3000 steps is normally dropped at first, redone and kept at the
  // second reference, and found at the third; one of 5000 is kept at once.
  if (keep && (lookedUp || !memo_.Find(key, decodes_))) memo_.Add(decodes_.data(), decodes_.size());
}

// The event points into record_, decodes_, shortForm_ and shortFormError_, which the next code
// overwrites, so a sink must use or copy it during the call.
void ListingWalk::ListIrCode(std::uint32_t address) {
  ReadIrCodeRecord(image_, address, record_);
  const Decode* decodes = nullptr;
  std::size_t decodeCount = 0;
  if (record_.learned && record_.consistent) {
    AnalyseCode(address);
    decodes = decodes_.data();
    decodeCount = decodes_.size();
  }
  const char* shortFormError = nullptr;
  if (!record_.learned && IsShortFormWord(record_.code.format)) {
    shortForm_.clear();
    if (AddShortFormDecode(record_.dumpWords, shortForm_, shortFormError_)) {
      decodes = shortForm_.data();
      decodeCount = shortForm_.size();
    } else {
      shortFormError = shortFormError_.c_str();
    }
  }
  sink_.IrCode({record_, decodes, decodeCount, shortFormError});
}
