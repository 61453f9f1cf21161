#pragma once
// What a walk that wants details hands out about the screens, kept in walk
// order for tests, and every reader of the screens run over a whole file (for
// the tests of damaged files and the fuzzer).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "config/config_image.h"
#include "config/listing_sink.h"
#include "config/listing_walk.h"

namespace cfgtest {

// An image loaded with the bytes (the image is too large for the stack).
std::unique_ptr<ConfigImage> ImageOf(const std::vector<std::uint8_t>& bytes);

class ScreenCapture : public MeasuredListing {
 public:
  void BeginDevice(const DeviceEvent& device) override { devices.push_back(device); }
  void BeginHardKey(const HardKeyEvent&) override {}
  void BeginPanel(const PanelEvent& panel) override { panels.push_back(panel); }
  void BeginFrame(const FrameEvent& frame) override { frames.push_back(frame); }
  void BeginButton(const ButtonEvent& button) override { buttons.push_back(button); }
  void UnknownChild(const UnknownChildEvent&) override {}
  void OtherAction(const OtherActionEvent& action) override { actions.push_back(action); }
  void IrCode(const IrCodeEvent&) override {}
  void ReadError() override {}
  void CycleFound(CycleKind, const char*, std::uint32_t) override {}
  void LimitReached(LimitKind) override {}
  void EndListing() override {}
  bool WantsDetails() const override { return true; }
  // No text listing: no bound on its size.
  std::uint64_t TextBytes() const override { return 0; }

  // The icons of devices, frames and buttons, each address once, in the
  // order met.
  std::vector<std::uint32_t> IconAddresses() const;

  std::vector<DeviceEvent> devices;
  std::vector<PanelEvent> panels;
  std::vector<FrameEvent> frames;
  std::vector<ButtonEvent> buttons;
  std::vector<OtherActionEvent> actions;
};

// The walk of the whole file (without a decoder library) into a capture.
void CaptureScreens(const ConfigImage& image, ScreenCapture& capture, WalkLimits limits = {});

struct ScreenReadFigures {
  std::size_t icons = 0;
  std::size_t goodIcons = 0;
  std::size_t actions = 0;  // distinct other actions and the timers' actions resolved
  std::size_t timers = 0;
};

// The header, the timers and every icon and other action that the walk
// meets, each through its reader.
ScreenReadFigures ReadAllScreens(const ConfigImage& image, WalkLimits limits = {});

}  // namespace cfgtest
