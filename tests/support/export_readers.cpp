/*
 * Reads Flipper and LIRC exports back into structures and notes each broken rule as text in a
 * problems list. Reading goes on after a problem, so one run can report several. Lines first
 * checks the line ends and splits the text, then a loop in ReadFlipperFile or ReadLircConf sorts
 * the lines into signals or remotes. The rules on whole entries run later: for Flipper once the
 * file is read, for LIRC at each "end remote".
 */
#include "tests/support/export_readers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace cfgtest {
namespace {

// Lines of a text whose every line ends in LF, and nothing else does.
std::vector<std::string> Lines(const std::string& text, Problems& problems) {
  // getline strips LF alone, so a carriage return would stay in the line and could also make the
  // exact comparisons of the readers fail.
  if (text.find('\r') != std::string::npos) problems.push_back("a carriage return");
  // Has to look at the text itself: getline gives the same two lines for "a\nb" and "a\nb\n".
  if (text.empty() || text.back() != '\n') problems.push_back("no line end at the end");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Digits alone, so signs, points and blanks are refused. Ten digits hold 4294967295 but also
// 9999999999, which is why CheckRaw compares the value as well.
bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() <= 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits at any run of white space, so indentation and column spacing do not matter and a blank
// line gives an empty list.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool IsPrintableAscii(const std::string& text) {
  // True for an empty string too; the name checks test for that separately.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values other than EOF, and a char above 0x7F may be
  // negative, hence the step through unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// --- Flipper ---------------------------------------------------------------

// "XX XX XX XX", upper-case hex, least significant byte first.
bool ReadFlipperBytes(const std::string& text, std::uint32_t& value) {
  // Four bytes of two digits and three blanks make 11 characters, which keeps the indexing below
  // within the text.
  if (text.size() != 11) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const std::string byte = text.substr(3 * i, 2);
    // The blanks stand at positions 2, 5 and 8; nothing follows the fourth byte.
    if (i < 3 && text[3 * i + 2] != ' ') return false;
    if (byte.find_first_not_of("0123456789ABCDEF") != std::string::npos) return false;
    // Byte i lands at bit 8 * i, so "34 12 00 00" reads as 0x1234.
    value |= static_cast<std::uint32_t>(std::strtoul(byte.c_str(), nullptr, 16)) << (8 * i);
  }
  return true;
}

void CheckParsed(const FlipperSignalRead& signal, const std::string& where, Problems& problems) {
  const std::string protocol = signal.Value("protocol");
  const FlipperRange* range = nullptr;
  for (const FlipperRange& r : FlipperRanges()) {
    if (protocol == r.protocol) range = &r;
  }
  // Without a row there are no limits to compare with, so the address and command are not looked
  // at.
  if (range == nullptr) {
    problems.push_back(where + ": unknown protocol " + protocol);
    return;
  }
  std::uint32_t address = 0, command = 0;
  // Text that cannot be read and a value over the limit give the same problem. The order matters,
  // since address is complete only after a successful read.
  if (!ReadFlipperBytes(signal.Value("address"), address) || address > range->largestAddress) {
    problems.push_back(where + ": address " + signal.Value("address"));
  }
  if (!ReadFlipperBytes(signal.Value("command"), command) || command > range->largestCommand) {
    problems.push_back(where + ": command " + signal.Value("command"));
  }
}

void CheckRaw(const FlipperSignalRead& signal, const std::string& where, Problems& problems) {
  const std::string frequency = signal.Value("frequency");
  // A frequency that is no number becomes -1 and falls to the range test below, which accepts
  // 10000 to 1000000 inclusive.
  const long hz = IsNumber(frequency) ? std::atol(frequency.c_str()) : -1;
  if (hz < 10000 || hz > 1000000) problems.push_back(where + ": frequency " + frequency);
  // Compared as text, so the six decimals are part of the rule and "0.33" would be a problem.
  if (signal.Value("duty_cycle") != "0.330000") problems.push_back(where + ": duty cycle");
  const std::vector<std::string> data = Words(signal.Value("data"));
  if (data.empty() || data.size() > 1024) problems.push_back(where + ": data count");
  for (const std::string& value : data) {
    // The long long can hold all ten digits that IsNumber lets through, so a value beyond 32 bits
    // is seen instead of wrapping.
    if (!IsNumber(value) || std::atoll(value.c_str()) > 0xFFFFFFFFLL) {
      problems.push_back(where + ": data value " + value);
    }
  }
}

void CheckFlipperSignal(const FlipperSignalRead& signal, Problems& problems) {
  const std::string name = signal.Value("name");
  const std::string where = "signal \"" + name + "\"";
  std::vector<std::string> keys;
  for (const FlipperField& field : signal.fields) keys.push_back(field.key);
  const std::string type = signal.Value("type");
  const std::vector<std::string> parsedKeys = {"name", "type", "protocol", "address", "command"};
  const std::vector<std::string> rawKeys = {"name", "type", "frequency", "duty_cycle", "data"};
  // Comparing whole key lists catches a missing, extra, repeated or misplaced field in one step.
  // The values are checked only once the keys fit, since Value cannot tell a missing field from an
  // empty one.
  if (type == "parsed" && keys == parsedKeys) {
    CheckParsed(signal, where, problems);
  } else if (type == "raw" && keys == rawKeys) {
    CheckRaw(signal, where, problems);
  } else {
    problems.push_back(where + ": fields out of order or of an unknown type");
  }
  if (name.empty() || !IsPrintableAscii(name) || name.find(' ') != std::string::npos) {
    problems.push_back(where + ": name not printable ASCII without blanks");
  }
}

// --- LIRC ------------------------------------------------------------------

bool IsLircName(const std::string& name) {
  // A blank would split the name in two for Words, and "#" introduces comments in these files.
  return !name.empty() && IsPrintableAscii(name) && name.find_first_of(" #") == std::string::npos;
}

void CheckLircRemote(const LircRemote& remote, Problems& problems) {
  const std::string where = "remote " + remote.name;
  if (!IsLircName(remote.name)) problems.push_back(where + ": name");
  // The numbers start at -1, so a header line that never came fails here as well. For frequency
  // and gap 0 is accepted.
  if (remote.flags != "RAW_CODES" || remote.eps != 30 || remote.aeps != 100 ||
      remote.frequency < 0 || remote.gap < 0) {
    problems.push_back(where + ": header fields");
  }
  std::set<std::string> buttons;
  for (const LircButton& button : remote.buttons) {
    if (!IsLircName(button.name)) problems.push_back(where + ": button name " + button.name);
    // Names are compared in upper case, so "Mute" and "MUTE" count as the same button.
    if (!buttons.insert(Upper(button.name)).second) {
      problems.push_back(where + ": button " + button.name + " twice");
    }
    const std::vector<std::uint32_t>& d = button.durationsUs;
    // The list begins and ends with a mark, so its length is odd: mark, space, mark is 3. An empty
    // list has the even length 0 and is refused too.
    if (d.size() % 2 == 0 || std::count(d.begin(), d.end(), 0u) != 0) {
      problems.push_back(where + ": durations of " + button.name);
    }
  }
}

// One raw_codes section; lines[at] is its first line. Returns the line after it.
std::size_t ReadRawCodes(const std::vector<std::string>& lines, std::size_t at, LircRemote& remote,
                         Problems& problems) {
  for (; at < lines.size(); ++at) {
    const std::vector<std::string> words = Words(lines[at]);
    if (lines[at].rfind("#", 0) == 0) continue;
    if (words == std::vector<std::string>{"end", "raw_codes"}) return at + 1;
    // Two words starting with "name" open a new button, and the duration lines after it go to that
    // button until the next name.
    if (words.size() == 2 && words[0] == "name") {
      remote.buttons.push_back({words[1], {}});
      continue;
    }
    // Refuses durations before the first name, blank lines and lines of more than 8 values. Blank
    // lines are accepted outside this section.
    if (remote.buttons.empty() || words.empty() || words.size() > 8) {
      problems.push_back("raw_codes line: " + lines[at]);
      continue;
    }
    for (const std::string& word : words) {
      if (!IsNumber(word)) problems.push_back("duration " + word);
      // A word that is no number is still added, so "abc" gives a 0 that CheckLircRemote reports
      // again.
      remote.buttons.back().durationsUs.push_back(
          static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, 10)));
    }
  }
  // The index returned is then the line count, which ends the caller's loop and leaves its remote
  // open, so that is reported as well.
  problems.push_back("raw_codes without end");
  return at;
}

}  // namespace

const std::vector<FlipperRange>& FlipperRanges() {
  // Built on the first call and kept, so CheckParsed may hold a pointer to a row. The limits
  // follow the field widths: the SIRC rows have 5, 8 and 13 address bits with 7 command bits, 12,
  // 15 and 20 in all.
  static const std::vector<FlipperRange> kRanges = {
      {"NEC", 0xFF, 0xFF},       {"NECext", 0xFFFF, 0xFFFF},
      {"NEC42", 0x1FFF, 0xFF},   {"NEC42ext", 0x3FFFFFF, 0xFFFF},
      {"Samsung32", 0xFF, 0xFF}, {"RC5", 0x1F, 0x3F},
      {"RC5X", 0x1F, 0x7F},      {"RC6", 0xFF, 0xFF},
      {"SIRC", 0x1F, 0x7F},      {"SIRC15", 0xFF, 0x7F},
      {"SIRC20", 0x1FFF, 0x7F},  {"Kaseikyo", 0x3FFFFFF, 0x3FF},
      {"RCA", 0xF, 0xFF},        {"Pioneer", 0xFF, 0xFF},
  };
  return kRanges;
}

std::string FlipperSignalRead::Value(const std::string& key) const {
  for (const FlipperField& field : fields) {
    if (field.key == key) return field.value;
  }
  return "";
}

FlipperFileRead ReadFlipperFile(const std::string& text) {
  FlipperFileRead file;
  const std::vector<std::string> lines = Lines(text, file.problems);
  // The size is tested first, so a text of fewer than two lines is a problem and not a read past
  // the end.
  if (lines.size() < 2 || lines[0] != "Filetype: IR signals file" || lines[1] != "Version: 1") {
    file.problems.push_back("header");
  }
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Splits at the first ": ", so a value may contain another one.
    const std::size_t colon = line.find(": ");
    // A bare "#" starts a signal, while "# " with text is a comment and leaves the current signal
    // open. A field before the first "#" has no signal to go to and becomes a problem.
    if (line == "#") {
      file.signals.emplace_back();
    } else if (line.rfind("# ", 0) == 0) {
      file.comments.push_back(line.substr(2));
    } else if (!file.signals.empty() && colon != std::string::npos && colon > 0) {
      file.signals.back().fields.push_back({line.substr(0, colon), line.substr(colon + 2)});
    } else {
      file.problems.push_back("line: " + line);
    }
  }
  std::set<std::string> names;
  for (const FlipperSignalRead& signal : file.signals) {
    CheckFlipperSignal(signal, file.problems);
    // Case counts here, unlike in the LIRC checks: "Mute" and "MUTE" are two names.
    if (!names.insert(signal.Value("name")).second) {
      file.problems.push_back("name " + signal.Value("name") + " twice");
    }
  }
  return file;
}

LircConfRead ReadLircConf(const std::string& text) {
  LircConfRead conf;
  const std::vector<std::string> lines = Lines(text, conf.problems);
  std::set<std::string> remoteNames;
  // Doubles as the state: null between remotes, else the one being read. It points into
  // conf.remotes, which grows only while it is null, so the pointer is not invalidated by a
  // reallocation.
  LircRemote* remote = nullptr;
  // Pointers to members let one branch below store any of the four numeric header fields.
  const std::map<std::string, long LircRemote::*> numbers = {{"eps", &LircRemote::eps},
                                                             {"aeps", &LircRemote::aeps},
                                                             {"frequency", &LircRemote::frequency},
                                                             {"gap", &LircRemote::gap}};
  for (std::size_t i = 0; i < lines.size();) {
    const std::string& line = lines[i];
    const std::vector<std::string> words = Words(line);
    // Advanced before the line is handled, so ReadRawCodes starts on the line after "begin
    // raw_codes" and can replace i with the line where reading resumes.
    ++i;
    if (line.rfind("# ", 0) == 0) {
      conf.comments.push_back(line.substr(2));
    } else if (words.empty()) {
    } else if (remote == nullptr && words == std::vector<std::string>{"begin", "remote"}) {
      conf.remotes.emplace_back();
      remote = &conf.remotes.back();
    } else if (remote != nullptr && words == std::vector<std::string>{"end", "remote"}) {
      // The checks wait for the end line, when the header and buttons are complete. A remote
      // without an end line gets just the problem after the loop.
      CheckLircRemote(*remote, conf.problems);
      if (!remoteNames.insert(Upper(remote->name)).second) {
        conf.problems.push_back("remote " + remote->name + " twice");
      }
      remote = nullptr;
    } else if (remote != nullptr && words == std::vector<std::string>{"begin", "raw_codes"}) {
      i = ReadRawCodes(lines, i, *remote, conf.problems);
    } else if (remote != nullptr && words.size() == 2 && words[0] == "name") {
      remote->name = words[1];
    } else if (remote != nullptr && words.size() == 2 && words[0] == "flags") {
      remote->flags = words[1];
    } else if (remote != nullptr && words.size() == 2 && numbers.count(words[0]) != 0 &&
               IsNumber(words[1])) {
      (*remote).*numbers.at(words[0]) = std::atol(words[1].c_str());
    } else {
      conf.problems.push_back("line: " + line);
    }
  }
  if (remote != nullptr) conf.problems.push_back("remote without end");
  return conf;
}

}  // namespace cfgtest
