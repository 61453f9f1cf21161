/*
 * Loads bytes into an image and runs the program's walk over it with sinks that look at the
 * screens. ScreenCapture stores the events for a test to inspect, while ScreenReadingSink
 * overrides its handlers to read icons and describe actions at once. ReadAllScreens runs that
 * second sink through CaptureScreens and then reads the header and the timers, adding both parts
 * into one set of figures.
 */
#include "tests/support/screen_capture.h"

#include <unordered_set>

#include "config/action_meaning.h"
#include "config/file_header.h"
#include "config/icon_reader.h"
#include "config/record_layout.h"
#include "config/timer_list.h"

namespace cfgtest {

std::unique_ptr<ConfigImage> ImageOf(const std::vector<std::uint8_t>& bytes) {
  auto image = std::make_unique<ConfigImage>();
  image->Load(bytes.data(), bytes.size());
  return image;
}

// The set finds repeats and the vector keeps the order: devices' icons first, then frames', then
// buttons'. Address 0 stands for no icon and is left out.
std::vector<std::uint32_t> ScreenCapture::IconAddresses() const {
  std::vector<std::uint32_t> addresses;
  std::unordered_set<std::uint32_t> met;
  auto add = [&](std::uint32_t address) {
    if (address != 0 && met.insert(address).second) addresses.push_back(address);
  };
  for (const DeviceEvent& device : devices) {
    add(device.screen.unselectedIcon);
    add(device.screen.selectedIcon);
  }
  for (const FrameEvent& frame : frames) add(frame.screen.icon);
  for (const ButtonEvent& button : buttons) {
    for (std::uint32_t icon : button.screen.icons) add(icon);
  }
  return addresses;
}

// The handlers of ScreenCapture append, so a second walk into the same capture adds to the events
// of the first.
void CaptureScreens(const ConfigImage& image, ScreenCapture& capture, WalkLimits limits) {
  ListingWalk(image, capture, nullptr, limits).ListAll();
}

namespace {

// Resolves every icon and other action as the walk meets it, keeping only
// the addresses and actions seen (a crafted file's walk meets millions of
// frames and buttons, but few distinct records).
class ScreenReadingSink : public ScreenCapture {
 public:
  // Keeps references to the image and the figures, so both must outlive the sink.
  ScreenReadingSink(const ConfigImage& image, ScreenReadFigures& figures)
      : image_(image), layout_(LayoutFor(image.Capabilities())), icons_(image), figures_(figures) {}

  // Does not call the base handler, so the inherited vector of devices stays empty; the handlers
  // below do the same for their events.
  void BeginDevice(const DeviceEvent& device) override {
    Icon(device.screen.unselectedIcon);
    Icon(device.screen.selectedIcon);
  }
  void BeginPanel(const PanelEvent&) override {}
  void BeginFrame(const FrameEvent& frame) override { Icon(frame.screen.icon); }
  void BeginButton(const ButtonEvent& button) override {
    for (std::uint32_t icon : button.screen.icons) Icon(icon);
  }
  void OtherAction(const OtherActionEvent& action) override {
    const std::uint64_t key =
        (std::uint64_t{action.firstValue} << 32 | action.secondValue) * 31 + action.type;
    // An action whose key was met before is neither described nor counted again.
    if (!actionsMet_.insert(key).second) return;
    // The result is dropped: the call is there to run the reader on the file's data.
    DescribeAction(image_, layout_, {action.type, action.firstValue, action.secondValue});
    ++figures_.actions;
  }

 private:
  // Address 0 and repeats are passed over, so each icon is read once. Good() adds 0 or 1, which
  // keeps goodIcons from exceeding icons.
  void Icon(std::uint32_t address) {
    if (address == 0 || !iconsMet_.insert(address).second) return;
    ++figures_.icons;
    figures_.goodIcons += icons_.At(address)->Good();
  }

  const ConfigImage& image_;
  const RecordLayout& layout_;
  IconReader icons_;
  ScreenReadFigures& figures_;
  std::unordered_set<std::uint32_t> iconsMet_;
  std::unordered_set<std::uint64_t> actionsMet_;
};

}  // namespace

ScreenReadFigures ReadAllScreens(const ConfigImage& image, WalkLimits limits) {
  ScreenReadFigures figures;
  ScreenReadingSink sink(image, figures);
  CaptureScreens(image, sink, limits);
  const RecordLayout& layout = LayoutFor(image.Capabilities());
  const HeaderFields header = ReadHeaderFields(image);
  for (const Timer& timer : ReadTimers(image, header).timers) {
    DescribeAction(image, layout, timer.startAction);
    DescribeAction(image, layout, timer.endAction);
    // Timer actions are counted without a test for repeats: three timers add six, even if their
    // actions are alike.
    figures.actions += 2;
    ++figures.timers;
  }
  return figures;
}

}  // namespace cfgtest
