/*
 * Takes Pronto hex apart and puts it together again. ParseProntoHexWords turns text into 16-bit
 * words, ProntoCodeFromWords checks them and fills a ProntoCode, and that derives its durations
 * and carrier from the stored words on request. Words and AppendProntoHex lead back to text. Both
 * reading steps set the error only when they return false.
 */
#include "ircode/pronto_code.h"

#include "ircode/number_text.h"

namespace {

// One frequency-word step of the learned time unit, in microseconds.
constexpr double kTimeUnitStepUs = 0.241246;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

float TimeUnitUs(std::uint32_t frequencyWord) {
  return static_cast<float>(frequencyWord * kTimeUnitStepUs);
}

float ProntoCode::CarrierKHz() const {
  const float unit = TimeUnitUs();
  if (format != kFormatWithCarrier || unit == 0.0f) return 0.0f;
  return static_cast<float>(1000.0 / static_cast<double>(unit));
}

void ProntoCode::Durations(std::vector<float>& durations) const {
  // This unit has already been rounded to float; multiplying by the unrounded one would change the
  // last bits of some durations.
  const double unit = TimeUnitUs();
  durations.resize(burstWords.size());
  for (std::size_t i = 0; i < burstWords.size(); ++i) {
    durations[i] = static_cast<float>(burstWords[i] * unit);
  }
}

std::vector<std::uint16_t> ProntoCode::Words() const {
  std::vector<std::uint16_t> words{format, frequencyWord, oncePairs, repeatPairs};
  words.insert(words.end(), burstWords.begin(), burstWords.end());
  return words;
}

bool ParseProntoHexWords(std::string_view text, std::vector<std::uint16_t>& words,
                         std::string& error) {
  words.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsSeparator(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    std::string_view word = text.substr(at, end - at);
    // "0x15" becomes "15", while a bare "0x" is too short to lose its prefix and fails on the x.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
      word.remove_prefix(2);
    }
    std::uint32_t value = 0;
    // Leading zeros count towards the four digits, so "00015" is refused. A longer word may wrap
    // value, but hex is already false by then.
    bool hex = !word.empty() && word.size() <= 4;
    for (char c : word) {
      const int digit = HexDigit(c);
      hex = hex && digit >= 0;
      value = value * 16 + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
    }
    if (!hex) {
      error = "word " + std::to_string(words.size() + 1) + " \"" +
              std::string(text.substr(at, end - at)) + "\" is not a 16-bit hexadecimal number";
      return false;
    }
    words.push_back(static_cast<std::uint16_t>(value));
    at = end;
  }
  if (words.empty()) {
    error = "no words";
    return false;
  }
  return true;
}

bool ProntoCodeFromWords(const std::vector<std::uint16_t>& words, ProntoCode& code,
                         std::string& error) {
  if (words.size() < kProntoHeaderWords) {
    error = "fewer than 4 words";
    return false;
  }
  const std::size_t pairs = std::size_t{words[2]} + words[3];
  // One once pair and two repeat pairs need 4 + 2 * 3 = 10 words.
  if (words.size() != kProntoHeaderWords + 2 * pairs) {
    error = std::to_string(words[2]) + " once + " + std::to_string(words[3]) +
            " repeat pairs need " + std::to_string(kProntoHeaderWords + 2 * pairs) +
            " words, not " + std::to_string(words.size());
    return false;
  }
  if ((words[0] == kFormatWithCarrier || words[0] == kFormatWithoutCarrier) && words[1] == 0) {
    error = "the frequency word of a learned code is 0";
    return false;
  }
  // Written only after every check has passed, so a failure leaves the caller's code as it was.
  code.format = words[0];
  code.frequencyWord = words[1];
  code.oncePairs = words[2];
  code.repeatPairs = words[3];
  code.burstWords.assign(words.begin() + kProntoHeaderWords, words.end());
  return true;
}

void AppendProntoHex(std::string& text, const std::uint16_t* words, std::size_t count) {
  // With no words there is no blank to take off, and pop_back would remove a character of the
  // caller's text.
  if (count == 0) return;
  // The dump's form less its last blank.
  AppendHexWordsWithBlanks(text, words, count);
  text.pop_back();
}
