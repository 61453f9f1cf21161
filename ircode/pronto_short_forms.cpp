#include "ircode/pronto_short_forms.h"

#include <cstdio>

#include "ircode/duration_runs.h"

// ---------------------------------------------------------------------------
// Parsing

namespace {

constexpr std::size_t kOncePairsWord = 2;
constexpr std::size_t kRepeatPairsWord = 3;
constexpr std::size_t kHeaderWords = 4;   // format, frequency, once and repeat pair counts
constexpr std::size_t kDeviceWord = 4;    // NEC1: device and subdevice
constexpr std::size_t kFunctionWord = 5;  // RC5, RC6; NEC1: function and its complement
constexpr std::size_t kRc5xSubdeviceWord = 5;
constexpr std::size_t kRc5xFunctionWord = 6;
constexpr std::size_t kRc5xUnusedWord = 7;  // always 0

struct Form {
  std::uint16_t formatWord;
  ShortFormProtocol protocol;
  const char* name;  // the form's name in the reasons for rejecting a code
  std::size_t pairs;
};

constexpr Form kForms[] = {
    {0x5000, ShortFormProtocol::kRc5, "RC5", 1},
    {0x5001, ShortFormProtocol::kRc5x, "RC5x", 2},
    {0x6000, ShortFormProtocol::kRc6, "RC6", 1},
    {0x900A, ShortFormProtocol::kNec1, "NEC", 1},
};

constexpr int kRc5DeviceMax = 31;
constexpr int kRc5FunctionMax = 127;
constexpr int kRc5xSubdeviceMax = 127;
constexpr int kRc5xFunctionMax = 63;
constexpr int kRc6DeviceMax = 255;
constexpr int kRc6FunctionMax = 255;
constexpr int kByteBits = 8;
constexpr int kByteMask = 0xFF;

const Form* FindForm(std::uint16_t formatWord) {
  for (const Form& form : kForms) {
    if (form.formatWord == formatWord) return &form;
  }
  return nullptr;
}

// A word as Pronto hex writes it.
std::string WordText(std::uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(word));
  return text;
}

std::string ByteText(int byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
  return text;
}

std::size_t FormWords(const Form& form) { return kHeaderWords + 2 * form.pairs; }

std::string WordCountError(const Form& form, std::size_t wordCount) {
  return std::string(form.name) + " code has " + std::to_string(wordCount) + " words instead of " +
         std::to_string(FormWords(form));
}

bool InRange(const Form& form, const char* field, int value, int maximum, std::string& error) {
  if (value <= maximum) return true;
  error = std::string(form.name) + " " + field + " " + std::to_string(value) +
          " is out of range 0-" + std::to_string(maximum);
  return false;
}

// The parameters of a code whose counts fit its form.
bool ParseValues(const Form& form, const std::vector<std::uint16_t>& words, ShortFormCode& code,
                 std::string& error) {
  switch (form.protocol) {
    case ShortFormProtocol::kRc5:
      code = {form.protocol, words[kDeviceWord], -1, words[kFunctionWord]};
      return InRange(form, "device", code.device, kRc5DeviceMax, error) &&
             InRange(form, "function", code.function, kRc5FunctionMax, error);
    case ShortFormProtocol::kRc5x:
      code = {form.protocol, words[kDeviceWord], words[kRc5xSubdeviceWord],
              words[kRc5xFunctionWord]};
      if (!InRange(form, "device", code.device, kRc5DeviceMax, error) ||
          !InRange(form, "subdevice", code.subdevice, kRc5xSubdeviceMax, error) ||
          !InRange(form, "function", code.function, kRc5xFunctionMax, error)) {
        return false;
      }
      if (words[kRc5xUnusedWord] != 0) {
        error = std::string(form.name) + " word " + std::to_string(kRc5xUnusedWord) + " is " +
                WordText(words[kRc5xUnusedWord]) + " instead of 0000";
        return false;
      }
      return true;
    case ShortFormProtocol::kRc6:
      code = {form.protocol, words[kDeviceWord], -1, words[kFunctionWord]};
      return InRange(form, "device", code.device, kRc6DeviceMax, error) &&
             InRange(form, "function", code.function, kRc6FunctionMax, error);
    case ShortFormProtocol::kNec1: {
      code = {form.protocol, words[kDeviceWord] >> kByteBits, words[kDeviceWord] & kByteMask,
              words[kFunctionWord] >> kByteBits};
      const int complement = words[kFunctionWord] & kByteMask;
      if (complement == (~code.function & kByteMask)) return true;
      error = std::string(form.name) + " function complement " + ByteText(complement) +
              " does not match function " + ByteText(code.function);
      return false;
    }
  }
  return false;
}

}  // namespace

const char* ShortFormName(ShortFormProtocol protocol) {
  switch (protocol) {
    case ShortFormProtocol::kRc5:
      return "RC5";
    case ShortFormProtocol::kRc5x:
      return "RC5x";
    case ShortFormProtocol::kRc6:
      return "RC6";
    case ShortFormProtocol::kNec1:
      return "NEC1";
  }
  return "";
}

double ShortFormCarrierKHz(ShortFormProtocol protocol) {
  return protocol == ShortFormProtocol::kNec1 ? 38.4 : 36.0;
}

bool IsShortFormWord(std::uint16_t formatWord) { return FindForm(formatWord) != nullptr; }

bool ParseShortForm(const std::vector<std::uint16_t>& words, ShortFormCode& code,
                    std::string& error) {
  if (words.empty()) {
    error = "the code has no format word";
    return false;
  }
  const Form* form = FindForm(words[0]);
  if (form == nullptr) {
    error = "format word " + WordText(words[0]) + " is not a short form";
    return false;
  }
  if (words.size() < kHeaderWords) {
    error = WordCountError(*form, words.size());
    return false;
  }
  const std::size_t pairs =
      std::size_t{words[kOncePairsWord]} + std::size_t{words[kRepeatPairsWord]};
  if (pairs != form->pairs) {
    error = std::string(form->name) + " pair count is " + std::to_string(pairs) + " (" +
            std::to_string(words[kOncePairsWord]) + " once + " +
            std::to_string(words[kRepeatPairsWord]) + " repeat) instead of " +
            std::to_string(form->pairs);
    return false;
  }
  if (words.size() != FormWords(*form)) {
    error = WordCountError(*form, words.size());
    return false;
  }
  ShortFormCode parsed{};
  if (!ParseValues(*form, words, parsed, error)) return false;
  code = parsed;
  return true;
}

// ---------------------------------------------------------------------------
// Rendering

namespace {

constexpr int kToggle = 0;  // the toggle bit of the first press

// A bit's two halves in units of the protocol: positive a mark, negative a
// space.
struct BitCoding {
  int zero[2];
  int one[2];
};

enum class BitOrder { kMsbFirst, kLsbFirst };

// Writes a frame as alternating marks and spaces, a mark first: a duration
// adds to the one before it when both are marks or both spaces, and a space
// before the first mark is not sent.
class FrameWriter {
 public:
  FrameWriter(std::uint32_t unitUs, BitOrder order, const BitCoding& coding)
      : unitUs_(unitUs), order_(order), coding_(coding) {}

  // A duration in units, positive a mark, negative a space.
  void Send(int units) {
    const bool mark = units > 0;
    const std::uint32_t us = static_cast<std::uint32_t>(mark ? units : -units) * unitUs_;
    SendUs(mark, us);
  }

  // The count lowest bits of value in the frame's bit order.
  void SendBits(int value, int count) { SendBits(value, count, coding_); }
  void SendBits(int value, int count, const BitCoding& coding) {
    for (int i = 0; i < count; ++i) {
      const int shift = order_ == BitOrder::kMsbFirst ? count - 1 - i : i;
      const int* halves =
          ((static_cast<unsigned>(value) >> shift) & 1u) != 0 ? coding.one : coding.zero;
      Send(halves[0]);
      Send(halves[1]);
    }
  }

  // Ends the frame with the space that makes it extentUs long from its first
  // mark (no frame here comes near its extent before the padding).
  void PadTo(std::uint32_t extentUs) {
    if (elapsedUs_ < extentUs) SendUs(false, extentUs - elapsedUs_);
  }

  std::vector<std::uint32_t> Durations() const { return durations_; }

 private:
  void SendUs(bool mark, std::uint32_t us) {
    if (AppendDuration(durations_, mark, us)) elapsedUs_ += us;
  }

  std::uint32_t unitUs_;
  BitOrder order_;
  BitCoding coding_;
  std::vector<std::uint32_t> durations_;
  std::uint32_t elapsedUs_ = 0;
};

// RC5 and RC5x: bi-phase, a 0 is mark then space. The start bit is a 1; the
// field bit after it is the complement of bit 6 of the function (RC5) or of
// the subdevice (RC5x), whose six lower bits follow later.
constexpr std::uint32_t kRc5UnitUs = 889;
constexpr BitCoding kRc5Bit = {{1, -1}, {-1, 1}};
constexpr int kRc5StartBit = 1;
constexpr int kRc5FieldBitShift = 6;
constexpr int kRc5DeviceBits = 5;
constexpr int kRc5FunctionBits = 6;
constexpr int kRc5xSubdeviceBits = 6;
constexpr int kRc5xGapUnits = 4;  // space between the device and the subdevice
constexpr std::uint32_t kRc5FrameUs = 114000;

// RC6 mode 0: bi-phase with a 1 as mark then space, after a leader; the
// toggle (trailer) bit has halves twice as long.
constexpr std::uint32_t kRc6UnitUs = 444;
constexpr BitCoding kRc6Bit = {{-1, 1}, {1, -1}};
constexpr BitCoding kRc6TrailerBit = {{-2, 2}, {2, -2}};
constexpr int kRc6LeaderMarkUnits = 6;
constexpr int kRc6LeaderSpaceUnits = 2;
constexpr int kRc6StartBit = 1;
constexpr int kRc6Mode = 0;
constexpr int kRc6ModeBits = 3;
constexpr int kRc6DeviceBits = 8;
constexpr int kRc6FunctionBits = 8;
constexpr std::uint32_t kRc6FrameUs = 107000;

// NEC1: pulse distance, least significant bit first; a 1 has a space three
// times as long as a 0. The frame sends device, subdevice, function and the
// function's complement; the repeat frame is a shorter lead-in and a mark.
constexpr std::uint32_t kNecUnitUs = 564;
constexpr BitCoding kNecBit = {{1, -1}, {1, -3}};
constexpr int kNecLeadMarkUnits = 16;
constexpr int kNecLeadSpaceUnits = 8;
constexpr int kNecRepeatLeadSpaceUnits = 4;
constexpr int kNecEndMarkUnits = 1;
constexpr int kNecFrameGapUnits = 78;
constexpr int kNecRepeatGapUnits = 173;
constexpr int kNecByteBits = 8;

std::vector<std::uint32_t> Rc5Frame(const ShortFormCode& code) {
  const bool extended = code.protocol == ShortFormProtocol::kRc5x;
  FrameWriter frame(kRc5UnitUs, BitOrder::kMsbFirst, kRc5Bit);
  frame.SendBits(kRc5StartBit, 1);
  frame.SendBits(~((extended ? code.subdevice : code.function) >> kRc5FieldBitShift), 1);
  frame.SendBits(kToggle, 1);
  frame.SendBits(code.device, kRc5DeviceBits);
  if (extended) {
    frame.Send(-kRc5xGapUnits);
    frame.SendBits(code.subdevice, kRc5xSubdeviceBits);
  }
  frame.SendBits(code.function, kRc5FunctionBits);
  frame.PadTo(kRc5FrameUs);
  return frame.Durations();
}

std::vector<std::uint32_t> Rc6Frame(const ShortFormCode& code) {
  FrameWriter frame(kRc6UnitUs, BitOrder::kMsbFirst, kRc6Bit);
  frame.Send(kRc6LeaderMarkUnits);
  frame.Send(-kRc6LeaderSpaceUnits);
  frame.SendBits(kRc6StartBit, 1);
  frame.SendBits(kRc6Mode, kRc6ModeBits);
  frame.SendBits(kToggle, 1, kRc6TrailerBit);
  frame.SendBits(code.device, kRc6DeviceBits);
  frame.SendBits(code.function, kRc6FunctionBits);
  frame.PadTo(kRc6FrameUs);
  return frame.Durations();
}

std::vector<std::uint32_t> NecFrame(const ShortFormCode& code) {
  FrameWriter frame(kNecUnitUs, BitOrder::kLsbFirst, kNecBit);
  frame.Send(kNecLeadMarkUnits);
  frame.Send(-kNecLeadSpaceUnits);
  frame.SendBits(code.device, kNecByteBits);
  frame.SendBits(code.subdevice, kNecByteBits);
  frame.SendBits(code.function, kNecByteBits);
  frame.SendBits(~code.function, kNecByteBits);
  frame.Send(kNecEndMarkUnits);
  frame.Send(-kNecFrameGapUnits);
  return frame.Durations();
}

std::vector<std::uint32_t> NecRepeatFrame() {
  FrameWriter frame(kNecUnitUs, BitOrder::kLsbFirst, kNecBit);
  frame.Send(kNecLeadMarkUnits);
  frame.Send(-kNecRepeatLeadSpaceUnits);
  frame.Send(kNecEndMarkUnits);
  frame.Send(-kNecRepeatGapUnits);
  return frame.Durations();
}

}  // namespace

RenderedShortForm RenderShortForm(const ShortFormCode& code) {
  RenderedShortForm rendered;
  rendered.carrierKHz = ShortFormCarrierKHz(code.protocol);
  switch (code.protocol) {
    case ShortFormProtocol::kRc5:
    case ShortFormProtocol::kRc5x:
      rendered.repeat = Rc5Frame(code);
      break;
    case ShortFormProtocol::kRc6:
      rendered.repeat = Rc6Frame(code);
      break;
    case ShortFormProtocol::kNec1:
      rendered.once = NecFrame(code);
      rendered.repeat = NecRepeatFrame();
      break;
  }
  return rendered;
}
