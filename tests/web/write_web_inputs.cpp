// Writes the files that the page's tests open into a folder: the golden
// inputs (NAME.ccf, listed through the WebAssembly module and compared with
// tests/golden/listings), the realistic full-size file, the example cut short
// (a damaged file with errors in its listing), a file of very long names, one
// of empty and missing names, one of more panels than the tree shows at
// once and one of more devices than it shows at once in a list with an
// error, with links to them.
#include <cstdio>
#include <string>
#include <vector>

#include "config/file_format.h"
#include "config/screen_format.h"
#include "tests/support/config_builder.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/example_config.h"
#include "tests/support/file_bytes.h"
#include "tests/support/golden_files.h"

namespace {

// A cut within the example's device records: the devices after it read as
// zeros past the end, a key list and a code of those before it are cut.
constexpr std::uint32_t kExampleCutBytes = 3800;

// A device, a panel and a button whose names are longer than any pane.
cfgtest::ConfigBuilder BuildLongNames() {
  cfgtest::ConfigBuilder config;
  std::string longName;
  while (longName.size() < 200) longName += "Living room amplifier upstairs ";
  const cfgtest::IrCode code{
      longName.substr(0, 80), 0x0000, 0x006D, {0x0156, 0x00AB, 0x0015, 0x0E43}, {}};
  const std::uint32_t button = config.Button(
      longName.substr(0, 120), config.IrActions({config.IrCodeRecord(code)}), 200, 40);
  const std::uint32_t panel = config.Panel(longName, {cfgtest::ButtonChild(button, 20, 90)});
  cfgtest::Device device;
  device.name = longName;
  device.firstPanel = panel;
  config.SetLists(0, config.DeviceRecord(device), 0);
  return config;
}

// Two devices: one whose name and panel's name are empty, one whose name
// pointer is 0.
cfgtest::ConfigBuilder BuildEmptyNames() {
  cfgtest::ConfigBuilder config;
  const std::uint32_t button = config.Button("Power", 0, 60, 30);
  cfgtest::Device unnamed;
  unnamed.name = "Unnamed";
  unnamed.firstPanel = config.Panel("Main", {cfgtest::ButtonChild(button, 10, 10)});
  const std::uint32_t withoutName = config.DeviceRecord(unnamed);
  config.Put32(withoutName + kDeviceName, 0);
  cfgtest::Device empty;
  empty.next = withoutName;
  empty.firstPanel = config.Panel("", {cfgtest::ButtonChild(button, 20, 40)});
  config.SetLists(0, config.DeviceRecord(empty), 0);
  return config;
}

// Bit 31 of a record reference is a flag, not part of the address.
constexpr std::uint32_t kReferenceFlag = 0x80000000;
// More panels, and more devices before them, than the tree shows in its
// first step.
constexpr int kManyPanels = 320;
constexpr int kDevicesBefore = 300;

// kDevicesBefore devices "Empty 1" ... without panels, the last followed by
// the device at next; returns the first.
std::uint32_t EmptyDevicesBefore(cfgtest::ConfigBuilder& config, std::uint32_t next) {
  for (int i = kDevicesBefore; i >= 1; --i) {
    cfgtest::Device empty;
    empty.name = "Empty " + std::to_string(i);
    empty.next = next;
    next = config.DeviceRecord(empty);
  }
  return next;
}

// A device "Many" of kManyPanels panels "Panel 1" ... (the last holds the
// button "Target"), kDevicesBefore devices without panels before it, and
// first a device "Links" whose panel's buttons link to them: a jump to the
// last panel, a jump to the fifth and an alias of "Target" that refer with
// bit 31 set, and a jump to a panel record that no device's chain holds.
cfgtest::ConfigBuilder BuildManyPanels() {
  cfgtest::ConfigBuilder config;
  const std::uint32_t target = config.Button("Target", 0, 60, 30);
  std::vector<std::uint32_t> panels(kManyPanels);
  std::uint32_t next = 0;
  for (int i = kManyPanels; i >= 1; --i) {
    std::vector<cfgtest::Child> children;
    if (i == kManyPanels) children.push_back(cfgtest::ButtonChild(target, 10, 10));
    next = config.Panel("Panel " + std::to_string(i), children, next);
    panels[i - 1] = next;
  }
  cfgtest::Device many;
  many.name = "Many";
  many.firstPanel = next;
  const std::uint32_t manyDevice = config.DeviceRecord(many);
  const std::uint32_t stray = config.Panel("Stray", {});
  const auto link = [&](const char* name, const cfgtest::Action& action) {
    return config.Button(name, config.Actions({action}), 60, 30);
  };
  const std::uint32_t links = config.Panel(
      "Links",
      {cfgtest::ButtonChild(link("Last", {kActionTypeJump, panels.back(), manyDevice}), 10, 10),
       cfgtest::ButtonChild(link("Flagged", {kActionTypeJump, panels[4] | kReferenceFlag,
                                             manyDevice | kReferenceFlag}),
                            80, 10),
       cfgtest::ButtonChild(
           link("Alias", {kActionTypeButtonAlias, target | kReferenceFlag, manyDevice}), 10, 50),
       cfgtest::ButtonChild(link("Stray", {kActionTypeJump, stray, manyDevice}), 80, 50)});
  cfgtest::Device start;
  start.name = "Links";
  start.next = EmptyDevicesBefore(config, manyDevice);
  start.firstPanel = links;
  config.SetLists(0, config.DeviceRecord(start), 0);
  return config;
}

// A list whose error (its chain of devices loops) comes before its devices:
// a device "Links" whose button "Far" jumps to the panel "Far" of the device
// "Far", after kDevicesBefore devices without panels, whose next device is
// the first of those again.
cfgtest::ConfigBuilder BuildLoopingDevices() {
  cfgtest::ConfigBuilder config;
  cfgtest::Device far;
  far.name = "Far";
  far.firstPanel = config.Panel("Far", {});
  const std::uint32_t farDevice = config.DeviceRecord(far);
  const std::uint32_t firstEmpty = EmptyDevicesBefore(config, farDevice);
  config.Put32(farDevice + kDeviceNext, firstEmpty);
  const std::uint32_t jump =
      config.Button("Far", config.Actions({{kActionTypeJump, far.firstPanel, farDevice}}), 60, 30);
  cfgtest::Device start;
  start.name = "Links";
  start.next = firstEmpty;
  start.firstPanel = config.Panel("Links", {cfgtest::ButtonChild(jump, 10, 10)});
  config.SetLists(0, config.DeviceRecord(start), 0);
  return config;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: write_web_inputs folder\n", stderr);
    return 1;
  }
  std::vector<cfgtest::NamedConfig> files = cfgtest::GoldenInputs();
  files.push_back({"realistic", cfgtest::BuildRealisticConfig()});
  cfgtest::ConfigBuilder truncated = cfgtest::BuildExampleConfig();
  truncated.Truncate(kExampleCutBytes);
  files.push_back({"remote_truncated", truncated});
  files.push_back({"long_names", BuildLongNames()});
  files.push_back({"empty_names", BuildEmptyNames()});
  files.push_back({"many_panels", BuildManyPanels()});
  files.push_back({"looping_devices", BuildLoopingDevices()});
  for (const cfgtest::NamedConfig& file : files) {
    const auto& bytes = file.config.Bytes();
    cfgtest::WriteFileBytes(std::string(argv[1]) + "/" + file.name + ".ccf",
                            std::string(bytes.begin(), bytes.end()));
  }
  return 0;
}
