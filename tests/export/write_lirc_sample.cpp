// Writes the LIRC export of a sample of awkward codes, and the durations LIRC
// must send for each of its buttons, for check_lirc_export.py:
//
//   write_lirc_sample LIRCD_CONF EXPECTED_JSON
#include <cstdio>
#include <string>
#include <vector>

#include "export/export_model.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// One code with the remote and button it must end up under. The strings are literals that the
// struct only points to, and button is null whenever remote is.
struct SampleCode {
  const char* list;
  const char* device;
  ExportSignal signal;
  const char* remote;  // nullptr: left out
  const char* button;
};

Durations Concatenated(const Durations& a, const Durations& b) {
  Durations both = a;
  both.insert(both.end(), b.begin(), b.end());
  return both;
}

// Gives 601 pairs, 1202 durations, that keep varying: marks of 300 to 306 and spaces of 600 to
// 650. For i = 12 the pair is 305 and 605. Only the last space, 45000, is long enough to stand out
// as the final gap.
Durations LongCode() {
  Durations durations;
  for (int i = 0; i < 601; ++i) {
    durations.push_back(300 + i % 7);
    durations.push_back(i == 600 ? 45000 : 600 + 5 * (i % 11));
  }
  return durations;
}

// The order of the entries matters, as both remotes and repeated buttons are numbered by it.
// Power, Power_2 and power_3 show that button names are counted across all remotes of a device and
// without regard to case. TV occurs in two lists and its remotes carry the list's name; the
// kitchen device occurs once and its remote does not.
std::vector<SampleCode> Sample() {
  const Durations nec = DurationsOf(NecFrame(4, 251, 8, 247));
  const Durations necWithRepeat = Concatenated(nec, DurationsOf(NecRepeatFrame()));
  // The device's remotes: one per carrier and final space, named in the order
  // of their first codes.
  return {
      {"DEVICE", "TV", Signal("Power", 0x100, 38000, necWithRepeat), "DEVICE_TV", "Power"},
      {"DEVICE", "TV", Signal("Power", 0x140, 38000, DurationsOf(NecFrame(4, 251, 9, 246))),
       "DEVICE_TV_2", "Power_2"},
      {"DEVICE", "TV", ShortSignal("power", 0x180), "DEVICE_TV_3", "power_3"},
      {"DEVICE", "TV", Signal("Vol +", 0x1C0, 36000, DurationsOf(Rc5Frame(true, 5, 16))),
       "DEVICE_TV_4", "Vol_+"},
      {"DEVICE", "TV", Signal("#Input", 0x200, 56000, {100, 200, 100, 200, 100, 25000}),
       "DEVICE_TV_5", "_Input"},
      {"DEVICE", "TV", ShortSignal("", 0x1234), "DEVICE_TV_3", "code_00001234"},
      {"DEVICE", "TV", ShortSignal("end", 0x240), "DEVICE_TV_3", "end"},
      {"DEVICE", "TV", ShortSignal("say \"hi\\\"", 0x260), "DEVICE_TV_3", "say_\"hi\\\""},
      {"DEVICE", "TV", Signal("Zero", 0x280, 38000, {500, 0, 500, 9000}), nullptr, nullptr},
      {"DEVICE", "TV", UnavailableSignal("Odd", 0x2C0, "inconsistent record"), nullptr, nullptr},
      {"DEVICE", "TV", Signal("Unmodulated", 0x2E0, 0, {100, 200, 100, 25000}), nullptr, nullptr},
      {"DEVICE", "TV", Signal("Long", 0x300, 38000, LongCode()), "DEVICE_TV_6", "Long"},
      // Within a tenth of 40 ms: the remote of Power_2.
      {"DEVICE", "TV", Signal("Up", 0x320, 38000, {500, 1500, 500, 44000}), "DEVICE_TV_2", "Up"},
      {"DEVICE", "TV", Signal("Huge", 0x340, 56000, {16777215, 100, 200, 16777215}), "DEVICE_TV_7",
       "Huge"},
      {"HOME", "TV", ShortSignal("Power", 0x400), "HOME_TV", "Power"},
      {"MACRO", "Kitchen lights \xC3\xBC", Signal("On/Off", 0x500, 455000, {300, 300, 300, 8000}),
       "Kitchen_lights__", "On/Off"},
      {"", "decoded", Signal("Code", 0, 40000, DurationsOf(SonyFrame(12, 21, 1))), "decoded",
       "Code"},
  };
}

// Groups neighbouring entries of the same list and device, left-out codes included, so that the
// exporter has to drop those itself.
std::vector<ExportDevice> Devices(const std::vector<SampleCode>& sample) {
  std::vector<ExportDevice> devices;
  for (const SampleCode& code : sample) {
    // Only the last device is compared, so entries of one device must stand together in the
    // sample; an entry further down would start a second device of the same name. The empty test
    // comes first because back() needs an element.
    if (devices.empty() || devices.back().list != code.list || devices.back().name != code.device) {
      devices.push_back(DeviceOf(code.list, code.device, {}));
    }
    devices.back().signals.push_back(code.signal);
  }
  return devices;
}

// Escapes quotes and backslashes only, which is enough for the sample's names, as they hold no
// control characters.
std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

// {"REMOTE": {"BUTTON": [durations], ...}, ...}, remotes in the order first met.
std::string ExpectedJson(const std::vector<SampleCode>& sample) {
  std::vector<std::string> remotes;
  for (const SampleCode& code : sample) {
    if (code.remote == nullptr) continue;
    bool known = false;
    // A linear search instead of a set keeps the remotes in the order first met.
    for (const std::string& remote : remotes) known = known || remote == code.remote;
    if (!known) remotes.push_back(code.remote);
  }
  std::string json = "{";
  for (std::size_t r = 0; r < remotes.size(); ++r) {
    json += (r == 0 ? "\n  " : ",\n  ") + JsonString(remotes[r]) + ": {";
    const char* separator = "\n    ";
    // Goes through the whole sample for each remote, because its buttons need not be neighbours:
    // DEVICE_TV_2 holds Power_2 and, much later, Up. The null test must precede the comparison,
    // which would otherwise read a null string.
    for (const SampleCode& code : sample) {
      if (code.remote == nullptr || remotes[r] != code.remote) continue;
      json += separator + JsonString(code.button) + ": [";
      separator = ",\n    ";
      // The durations are written in full, the final space included.
      for (std::size_t i = 0; i < code.signal.durationsUs.size(); ++i) {
        json += (i == 0 ? "" : ", ") + std::to_string(code.signal.durationsUs[i]);
      }
      json += "]";
    }
    json += "\n  }";
  }
  return json + "\n}\n";
}

// Binary mode keeps line ends as they are on every platform.
bool WriteFile(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closing comes first in the condition, so the file is closed even after a short write. Buffered
  // bytes may only reach the disk at that point, so a failed close counts as a failed write.
  return std::fclose(file) == 0 && written;
}

}  // namespace
}  // namespace cfgtest

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("use: write_lirc_sample LIRCD_CONF EXPECTED_JSON\n", stderr);
    return 2;
  }
  // The export and the expected durations come from the same sample, but the expected names are
  // those written in its table, not the exporter's.
  const std::vector<cfgtest::SampleCode> sample = cfgtest::Sample();
  const ExportResult result = ExportLirc(cfgtest::Devices(sample));
  if (!cfgtest::WriteFile(argv[1], result.files.at(0).text) ||
      !cfgtest::WriteFile(argv[2], cfgtest::ExpectedJson(sample))) {
    std::perror("write_lirc_sample");
    return 2;
  }
  return 0;
}
