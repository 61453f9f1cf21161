#pragma once
// Readers of the exported files that check them against the rules of their
// formats, so that a test sees what a Flipper, LIRC or Home Assistant would
// read, and every rule the file breaks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cfgtest {

using Problems = std::vector<std::string>;

// Flipper .ir: header, then per signal a "#" line and "key: value" fields in
// the order of their type; "# text" lines are comments.
struct FlipperField {
  std::string key;
  std::string value;
};
struct FlipperSignalRead {
  std::vector<FlipperField> fields;
  std::string Value(const std::string& key) const;  // "" when the field is missing
};
struct FlipperFileRead {
  std::vector<FlipperSignalRead> signals;
  std::vector<std::string> comments;  // without the "# "
  Problems problems;
};
FlipperFileRead ReadFlipperFile(const std::string& text);

// The Flipper's parsed protocols, with the largest address and command each
// takes.
struct FlipperRange {
  const char* protocol;
  std::uint32_t largestAddress;
  std::uint32_t largestCommand;
};
const std::vector<FlipperRange>& FlipperRanges();

// lircd.conf of raw codes.
struct LircButton {
  std::string name;
  std::vector<std::uint32_t> durationsUs;
};
struct LircRemote {
  std::string name;
  std::string flags;
  long eps = -1, aeps = -1, frequency = -1, gap = -1;
  std::vector<LircButton> buttons;
};
struct LircConfRead {
  std::vector<LircRemote> remotes;
  std::vector<std::string> comments;  // without the "# "
  Problems problems;
};
LircConfRead ReadLircConf(const std::string& text);

// Home Assistant's Broadlink codes: {"version": N, "data": {DEVICE: {BUTTON:
// "BASE64"}}}, in file order.
struct BroadlinkDeviceRead {
  std::string name;
  std::vector<std::pair<std::string, std::string>> codes;  // button, base64 packet
};
struct BroadlinkFileRead {
  long version = -1;
  std::vector<BroadlinkDeviceRead> devices;
  Problems problems;
};
BroadlinkFileRead ReadBroadlinkFile(const std::string& text);

// A Broadlink blaster's tick: 8192/269 microseconds, about 30.45.
constexpr double kBroadlinkTickUs = 8192.0 / 269.0;

// The durations of a base64 Broadlink IR packet in ticks; what breaks the
// packet's layout goes to problems.
std::vector<std::uint32_t> BroadlinkPacketTicks(const std::string& base64, Problems& problems);

}  // namespace cfgtest
