/*
 * Collects named configurations in a fixed order: example and screen files, random files of each
 * layout, hand-made cycles and broken records, nested frames, shared panels and files of a single
 * infrared code. Cycles and BrokenRecords write their odd links themselves through ConfigBuilder,
 * while GeneratedFile leaves the content to RandomConfig and a fixed seed. GoldenInputs starts
 * from this list, so changing what a seed holds can also change the committed listings.
 */
#include "tests/support/fuzz_seeds.h"

#include <string>

#include "tests/support/config_builder.h"
#include "tests/support/example_config.h"
#include "tests/support/random_configs.h"
#include "tests/support/screens_config.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {

namespace {

ConfigBuilder OneCodeFile(const IrCode& code) { return BuildCodesReferencedOnce({code}); }

// Makes a frame, a panel and a device that each lead back to themselves, so a walk that does not
// remember where it has been would not end at any of the three levels.
ConfigBuilder Cycles() {
  ConfigBuilder config;
  const std::uint32_t frame = config.Frame({FrameChild(0), OtherChild(7, 0x1234, 1, 2)});
  // The frame's own address is known only once it has been placed, so the link to itself is
  // written over the 0 afterwards.
  config.Put32(frame + kFrameChildren + kChildRecord, frame);
  const std::uint32_t panel = config.Panel("Loop", {FrameChild(frame)});
  config.Put32(panel + kPanelNext, panel);
  Device device{"Cycle"};
  device.firstPanel = panel;
  const std::uint32_t address = config.DeviceRecord(device);
  // The stored link has bit 31 set as well, so it leads to the same device although the number
  // differs from the device's address.
  config.Put32(address + kDeviceNext, address | 0x80000000u);
  config.SetLists(address, address, address);
  return config;
}

// Puts bad values beside usable ones in a single file, so that reading has to get past one to meet
// the next.
ConfigBuilder BrokenRecords() {
  ConfigBuilder config;
  IrCode inconsistent = LearnedCode("Bad", 38.0, NecFrame(1, 2, 3, 4));
  inconsistent.totalAdjust = 6;
  IrCode shifted = LearnedCode("Shifted", 36.0, Rc5Frame(false, 5, 53), Rc5Frame(true, 5, 53));
  shifted.shiftedLayout = true;
  IrCode unknownFormat = LearnedCode("Other", 38.0, SonyFrame(12, 21, 1));
  unknownFormat.format = 0x5000;
  // Three actions lead to the altered codes, one holds 0, and the last holds an address that no
  // builder call returned.
  const std::uint32_t actions = config.Actions({{1, config.IrCodeRecord(inconsistent)},
                                                {1, config.IrCodeRecord(shifted)},
                                                {1, config.IrCodeRecord(unknownFormat)},
                                                {2, 0},
                                                {1, 0x7FFF0}});
  // A name of one byte outside ASCII.
  Device device{std::string(1, '\xA5')};
  device.action = actions;
  // The same list serves two fields, so its records are reached twice from one device.
  device.left = actions;
  device.firstPanel =
      config.Panel("Broken", {ButtonChild(config.Button("Far", 0x7FFF0)), ButtonChild(0),
                              FrameChild(0x7FFFF), OtherChild(9, 0xFFFFFFFF, 65535, 0)});
  // Only the first list starts at a real device; the second has a made-up address and the third is
  // 0.
  config.SetLists(config.DeviceRecord(device), 0x7FFFFF, 0);
  return config;
}

// A random file of the layout with shared records, and cycles if asked.
ConfigBuilder GeneratedFile(Layout layout, std::uint32_t seed, bool cycles) {
  RandomConfigOptions options;
  options.layout = layout;
  options.shareRecords = true;
  options.allowCycles = cycles;
  return RandomConfig(seed, options);
}

}  // namespace

std::vector<NamedConfig> FuzzSeeds() {
  std::vector<NamedConfig> seeds;
  seeds.push_back({"example", BuildExampleConfig()});
  seeds.push_back({"example_colour", BuildExampleConfig(Layout::kColour)});
  seeds.push_back({"example_marantz", BuildExampleConfig(Layout::kMarantzColourFrames)});
  seeds.push_back({"realistic_small", BuildRealisticConfig(24 * 1024)});
  // Full-size records with icons, colours and every action type.
  seeds.push_back({"screens", BuildScreensConfig(Layout::kColour)});
  seeds.push_back({"screens_grey", BuildScreensConfig(Layout::kGrey)});
  // Random files of seeds whose listings hold every key that their layout
  // has beyond the grey ones, and those with cycles a cycle of devices, of
  // panels and of frames.
  seeds.push_back({"generated_grey", GeneratedFile(Layout::kGrey, 6, false)});
  // These numbers depend on the order in which RandomConfig draws. If the generator changes, the
  // same seeds give other files, and it has to be checked again that they hold the keys and cycles
  // named above.
  seeds.push_back({"generated_grey_cycles", GeneratedFile(Layout::kGrey, 90, true)});
  seeds.push_back({"generated_colour", GeneratedFile(Layout::kColour, 13, false)});
  seeds.push_back({"generated_colour_cycles", GeneratedFile(Layout::kColour, 138, true)});
  seeds.push_back({"generated_marantz", GeneratedFile(Layout::kMarantz, 16, false)});
  seeds.push_back({"generated_marantz_cycles", GeneratedFile(Layout::kMarantz, 9, true)});
  seeds.push_back(
      {"generated_marantz_colour_frames", GeneratedFile(Layout::kMarantzColourFrames, 10, false)});
  seeds.push_back({"generated_marantz_colour_frames_cycles",
                   GeneratedFile(Layout::kMarantzColourFrames, 102, true)});
  seeds.push_back({"cycles", Cycles()});
  seeds.push_back({"broken_records", BrokenRecords()});
  seeds.push_back({"fan_out", BuildFrameFanOut(3, 4)});
  seeds.push_back({"shared_panels", BuildSharedPanelChain(4, 5)});
  seeds.push_back({"deep_frames", BuildDeepFrameChain(40)});
  seeds.push_back({"alternating_spaces", OneCodeFile(AlternatingSpacesCode("A", 200, false))});
  seeds.push_back({"peaked_spaces", OneCodeFile(AlternatingSpacesCode("P", 200, true))});
  seeds.push_back({"repeated_code", BuildRepeatedCode(AlternatingSpacesCode("R", 24, true), 1)});
  // The second and fourth bytes are the inverses of the first and third: 4 + 251 and 8 + 247 both
  // make 255.
  seeds.push_back(
      {"nec", OneCodeFile(LearnedCode("NEC", 38.0, NecFrame(4, 251, 8, 247), NecRepeatFrame()))});
  seeds.push_back({"sony20", OneCodeFile(LearnedCode("Sony", 40.0, SonyFrame(20, 5, 26, 73),
                                                     SonyFrame(20, 5, 26, 73)))});
  // The last byte is the XOR of the three before it: 176 ^ 0 ^ 1 is 177.
  seeds.push_back({"panasonic", OneCodeFile(LearnedCode("Pana", 37.0,
                                                        PanasonicFrame({2, 32, 176, 0, 1, 177})))});
  // The only single-code seed here with a carrier of 0.
  seeds.push_back({"no_carrier", OneCodeFile(LearnedCode(
                                     "Old", 0.0, {{300, 12000}, {300, 6000}, {300, 60000}}))});
  return seeds;
}

}  // namespace cfgtest
