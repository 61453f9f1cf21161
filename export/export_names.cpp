/*
 * Turns free-form device and signal names into names a format accepts, then makes them distinct.
 * LegalName cleans one name, SignalBaseName and DeviceBaseName add a fallback when nothing is
 * left, and UniqueNames numbers the repeats. DeviceNames chains these steps, putting list names in
 * front before any numbering. Names are compared through Key, so that letter case counts only
 * where the rules say so.
 */
#include "export/export_names.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

constexpr char kReplacement = '_';
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr const char* kBlankCharacters = " \t\n\v\f\r";

// Windows gives these names to devices, with any extension.
constexpr const char* kWindowsDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",
                                               "COM3", "COM4", "COM5", "COM6", "COM7",   "COM8",
                                               "COM9", "LPT1", "LPT2", "LPT3", "LPT4",   "LPT5",
                                               "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};

// The length of the UTF-8 sequence at text[at], or 1 when none starts there.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  // The bytes 0xC0, 0xC1 and 0xF5 upwards begin no valid sequence, so they keep length 1, as does
  // a stray continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // A sequence cut off by the end of the text counts as a single bad byte, which also keeps the
  // loop below inside the string.
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (next < 0x80 || next > 0xBF) return 1;
  }
  return length;
}

// Whether the UTF-8 sequence of the given length at text[at] is a C1
// control character (U+0080 to U+009F).
bool IsC1Control(const std::string& text, std::size_t at, std::size_t length) {
  constexpr unsigned char kC1Lead = 0xC2;
  constexpr unsigned char kC1LastTrail = 0x9F;
  // These characters are encoded as C2 80 to C2 9F, so C2 A0, the no-break space, is not one of
  // them. The lower bound needs no test because Utf8SequenceLength has already checked the second
  // byte.
  return length == 2 && static_cast<unsigned char>(text[at]) == kC1Lead &&
         static_cast<unsigned char>(text[at + 1]) <= kC1LastTrail;
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The form in which names are compared, never the one written out. Only ASCII letters are folded,
// so the bytes of UTF-8 sequences stay as they are.
std::string Key(const std::string& name, const NameRules& rules) {
  if (!rules.caseBlind) return name;
  std::string key = name;
  for (char& c : key) c = UpperCase(c);
  return key;
}

bool IsWindowsDeviceName(const std::string& stem) {
  // The third field turns on case folding whatever the format's own rules are, since Windows
  // ignores case in these names.
  const std::string upper = Key(stem, NameRules{false, "", true, false, 0});
  for (const char* deviceName : kWindowsDeviceNames) {
    if (upper == deviceName) return true;
  }
  return false;
}

// "CON" and "con.tv" become "CON_" and "con_.tv".
void AvoidWindowsDeviceName(std::string& name) {
  const std::size_t stemEnd = name.find('.');
  const std::size_t stemLength = stemEnd == std::string::npos ? name.size() : stemEnd;
  if (IsWindowsDeviceName(name.substr(0, stemLength))) name.insert(stemLength, 1, kReplacement);
}

std::string Suffixed(const std::string& name, int number, const NameRules& rules) {
  const std::string suffix = "_" + std::to_string(number);
  std::string base = name;
  // The base gives way so that the number survives: with a limit of 10, "LivingRoom" and 2 give
  // "LivingRo_2".
  if (rules.longestName != 0 && base.size() + suffix.size() > rules.longestName) {
    base.resize(rules.longestName > suffix.size() ? rules.longestName - suffix.size() : 0);
  }
  return base + suffix;
}

}  // namespace

std::string LegalName(const std::string& utf8, const NameRules& rules) {
  const std::size_t first = utf8.find_first_not_of(kBlankCharacters);
  if (first == std::string::npos) return "";
  const std::size_t end = utf8.find_last_not_of(kBlankCharacters) + 1;
  std::string name;
  for (std::size_t at = first; at < end;) {
    const char c = utf8[at];
    // UTF-8 bytes fail this test whether char is signed (they are negative) or unsigned (they lie
    // above '~').
    const bool printable = c >= kFirstPrintable && c <= kLastPrintable;
    if (!printable) {
      const std::size_t length = Utf8SequenceLength(utf8, at);
      if (rules.unicodeKept && length > 1 && !IsC1Control(utf8, at, length)) {
        name.append(utf8, at, length);
      } else {
        name += kReplacement;
      }
      // Skipping the whole sequence makes a two-byte letter one '_' rather than two. The length is
      // at least 1, so malformed input cannot stall the loop.
      at += length;
      continue;
    }
    const bool replaced =
        (c == ' ' && !rules.blanksAllowed) || rules.forbidden.find(c) != std::string::npos;
    name += replaced ? kReplacement : c;
    ++at;
  }
  if (rules.fileName) {
    // The name has at least one character here, because blank-only input returned early and each
    // pass of the loop appends something.
    if (name[0] == '.') name[0] = kReplacement;
    AvoidWindowsDeviceName(name);
  }
  // Cut last, since avoiding a Windows device name can add a character.
  if (rules.longestName != 0 && name.size() > rules.longestName) name.resize(rules.longestName);
  return name;
}

// Works in two passes, so that a numbered name never takes one that occurs further on. For "TV",
// "TV", "TV_2" the first pass keeps entries one and three; the second then finds "TV_2" taken and
// names the middle entry "TV_3". Results stay in the order of the input.
std::vector<std::string> UniqueNames(const std::vector<std::string>& names,
                                     const NameRules& rules) {
  std::vector<std::string> unique(names.size());
  std::set<std::string> taken;
  std::vector<std::size_t> repeated;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (taken.insert(Key(names[i], rules)).second) {
      unique[i] = names[i];
    } else {
      repeated.push_back(i);
    }
  }
  // The next number to try for each name, so that many copies of one name
  // take linear time.
  std::map<std::string, int> nextNumber;
  for (std::size_t i : repeated) {
    // Keyed like the comparison, so under case-blind rules "TV" and "tv" share one counter.
    int& number = nextNumber.emplace(Key(names[i], rules), 2).first->second;
    for (;; ++number) {
      std::string candidate = Suffixed(names[i], number, rules);
      // The insertion is both the test and the claim. It is needed even with a fresh number, as an
      // original name or a shortened one may already equal the candidate.
      if (taken.insert(Key(candidate, rules)).second) {
        unique[i] = std::move(candidate);
        // The break skips the loop's own increment, so the counter is moved past the used number
        // here.
        ++number;
        break;
      }
    }
  }
  return unique;
}

std::string SignalBaseName(const ExportSignal& signal, const NameRules& rules) {
  std::string name = LegalName(signal.name, rules);
  if (!name.empty()) return name;
  char fallback[sizeof "code_XXXXXXXX"];
  std::snprintf(fallback, sizeof fallback, "code_%08X", static_cast<unsigned>(signal.address));
  return fallback;
}

std::string DeviceBaseName(const ExportDevice& device, const NameRules& rules) {
  std::string name = LegalName(device.name, rules);
  return name.empty() ? "device" : name;
}

std::vector<std::string> DeviceNames(const std::vector<const ExportDevice*>& devices,
                                     const NameRules& rules) {
  std::vector<std::string> names;
  // Holds the distinct lists for each name, so two devices called "TV" in one list do not count as
  // shared and are left to the numbering. It must be complete before the next loop asks about any
  // name.
  std::map<std::string, std::set<std::string>> listsOfName;
  for (const ExportDevice* device : devices) {
    names.push_back(DeviceBaseName(*device, rules));
    listsOfName[Key(names.back(), rules)].insert(device->list);
  }
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const std::string& list = devices[i]->list;
    // A device without a list keeps its plain name, yet its empty list still counts, so a namesake
    // in "HOME" becomes "HOME_TV".
    if (!list.empty() && listsOfName[Key(names[i], rules)].size() > 1) {
      // Made legal again because the list's text has not been through the rules and the joined
      // name may exceed the length limit.
      names[i] = LegalName(list + "_" + names[i], rules);
    }
  }
  // Still needed after the lists are added: a device may itself be called "HOME_TV", or one list
  // may hold a name twice.
  return UniqueNames(names, rules);
}
