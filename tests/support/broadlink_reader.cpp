// A JSON reader just wide enough for Home Assistant's Broadlink codes, and a
// decoder of Broadlink IR packets.
#include <cstdlib>
#include <set>

#include "tests/support/export_readers.h"

namespace cfgtest {
namespace {

// Moves one offset forward through the text and never throws. The first failure goes into the
// caller's problem list and sets a flag that ends the loops in String and Object, so one fault
// gives one message, not a trail of them. Text and list are held by reference and must outlive the
// reader.
class JsonReader {
 public:
  JsonReader(const std::string& text, Problems& problems) : text_(text), problems_(problems) {}

  void Fail(const std::string& what) {
    if (!failed_) problems_.push_back(what + " at offset " + std::to_string(at_));
    failed_ = true;
  }
  bool failed() const { return failed_; }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }

  // Blanks are skipped even when the character does not match, so a failed Take can still move the
  // offset, but never past a character that matters.
  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("'") + c + "' expected");
  }

  std::string String() {
    std::string value;
    Expect('"');
    while (!failed_ && at_ < text_.size() && text_[at_] != '"') {
      const char c = text_[at_++];
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        value += c;
        continue;
      }
      const char escaped = at_ < text_.size() ? text_[at_++] : '\0';
      if (escaped == '"' || escaped == '\\' || escaped == '/') {
        value += escaped;
      } else if (escaped == 'u' && at_ + 4 <= text_.size()) {
        const long code = std::strtol(text_.substr(at_, 4).c_str(), nullptr, 16);
        at_ += 4;
        if (code >= 0x80) Fail("escape beyond ASCII");
        value += static_cast<char>(code);
      } else {
        Fail("unexpected escape");
      }
    }
    Expect('"');
    return value;
  }

  // Reads digits only, without sign, fraction or exponent. From "1.5" it returns 1 and leaves ".5"
  // for the caller's next Expect to reject; with no digit at all it fails and returns 0.
  long Number() {
    SkipBlanks();
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    if (at_ == start) Fail("number expected");
    return std::atol(text_.substr(start, at_ - start).c_str());
  }

  // Calls member(key) for each member of an object; a key met twice fails.
  template <typename Member>
  void Object(Member member) {
    Expect('{');
    std::set<std::string> keys;
    if (Take('}')) return;
    do {
      const std::string key = String();
      if (!keys.insert(key).second) Fail("key \"" + key + "\" twice");
      Expect(':');
      // Stops before the callback, so member never sees a broken key or a repeated one.
      if (failed_) return;
      member(key);
    } while (!failed_ && Take(','));
    Expect('}');
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n')) ++at_;
  }

  const std::string& text_;
  Problems& problems_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

int Base64Value(char c) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t at = kAlphabet.find(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Goes on after a problem: a bad character counts as 0, and characters beyond the last full group
// of four are dropped.
std::vector<std::uint8_t> DecodeBase64(const std::string& text, Problems& problems) {
  std::vector<std::uint8_t> bytes;
  if (text.size() % 4 != 0) problems.push_back("base64 length " + std::to_string(text.size()));
  for (std::size_t at = 0; at + 4 <= text.size(); at += 4) {
    // Only the last group ends in padding: one '=' or two.
    int padding = 0;
    if (at + 4 == text.size() && text[at + 3] == '=') padding = text[at + 2] == '=' ? 2 : 1;
    std::uint32_t group = 0;
    for (int i = 0; i < 4; ++i) {
      const int value = i < 4 - padding ? Base64Value(text[at + i]) : 0;
      if (value < 0) problems.push_back(std::string("base64 character ") + text[at + i]);
      group = group << 6 | static_cast<std::uint32_t>(value < 0 ? 0 : value);
    }
    // A group holds 24 bits, and each '=' takes one byte off its end. "TWE=" gives the group
    // 0x4D6100 and padding 1, so only 0x4D and 0x61 are kept.
    for (int i = 0; i < 3 - padding; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * i)));
    }
  }
  return bytes;
}

}  // namespace

BroadlinkFileRead ReadBroadlinkFile(const std::string& text) {
  BroadlinkFileRead file;
  if (text.find('\r') != std::string::npos) file.problems.push_back("a carriage return");
  if (text.empty() || text.back() != '\n') file.problems.push_back("no line end at the end");
  JsonReader json(text, file.problems);
  json.Object([&](const std::string& key) {
    if (key == "version") {
      file.version = json.Number();
    } else if (key == "data") {
      json.Object([&](const std::string& device) {
        // The device is added before its codes are read, so that devices.back() in the inner
        // callback is the device they belong to. Devices and codes keep the order of the file.
        file.devices.push_back({device, {}});
        json.Object([&](const std::string& button) {
          file.devices.back().codes.emplace_back(button, json.String());
        });
      });
    } else {
      json.Fail("unknown key " + key);
    }
  });
  if (!json.failed() && !json.AtEnd()) json.Fail("text after the object");
  return file;
}

std::vector<std::uint32_t> BroadlinkPacketTicks(const std::string& base64, Problems& problems) {
  const std::vector<std::uint8_t> packet = DecodeBase64(base64, problems);
  if (packet.size() < 4 || packet[0] != 0x26 || packet[1] != 0) {
    problems.push_back("not an IR packet sent once");
    return {};
  }
  // The byte count is stored low byte first, unlike the two-byte durations below, which have their
  // high byte first. A wrong count is reported, but all bytes present are still decoded.
  const std::size_t count = packet[2] | static_cast<std::size_t>(packet[3]) << 8;
  if (packet.size() != 4 + count) problems.push_back("duration byte count");
  std::vector<std::uint32_t> ticks;
  for (std::size_t at = 4; at < packet.size(); ++at) {
    if (packet[at] != 0) {
      ticks.push_back(packet[at]);
    } else if (at + 2 < packet.size()) {
      // A 0 byte announces a two-byte duration: 00 01 2C is 300 ticks. Values below 256 fit in a
      // single byte, so the long form is reported for them, though the value is kept.
      const std::uint32_t value = static_cast<std::uint32_t>(packet[at + 1]) << 8 | packet[at + 2];
      if (value < 256) problems.push_back("two-byte duration below 256 ticks");
      ticks.push_back(value);
      at += 2;
    } else {
      problems.push_back("two-byte duration cut off");
      break;
    }
  }
  return ticks;
}

}  // namespace cfgtest
