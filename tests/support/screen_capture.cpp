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

void CaptureScreens(const ConfigImage& image, ScreenCapture& capture, WalkLimits limits) {
  ListingWalk(image, capture, nullptr, limits).ListAll();
}

ScreenReadFigures ReadAllScreens(const ConfigImage& image, WalkLimits limits) {
  ScreenReadFigures figures;
  ScreenCapture capture;
  CaptureScreens(image, capture, limits);
  const RecordLayout& layout = LayoutFor(image.Capabilities());
  IconReader icons(image);
  for (std::uint32_t address : capture.IconAddresses()) {
    ++figures.icons;
    figures.goodIcons += icons.At(address)->Good();
  }
  for (const OtherActionEvent& action : capture.actions) {
    DescribeAction(image, layout, {action.type, action.firstValue, action.secondValue});
    ++figures.actions;
  }
  const HeaderFields header = ReadHeaderFields(image);
  for (const Timer& timer : ReadTimers(image, header).timers) {
    DescribeAction(image, layout, timer.startAction);
    DescribeAction(image, layout, timer.endAction);
    figures.actions += 2;
    ++figures.timers;
  }
  return figures;
}

}  // namespace cfgtest
