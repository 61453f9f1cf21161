#pragma once
// A code in Pronto hex: 16-bit words, word 0 the format, word 1 the
// frequency word, words 2 and 3 the pair counts of the once and the repeat
// sequence, then (for a learned code) two burst words per pair, mark then
// space, counted in the time unit that the frequency word sets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::uint16_t kFormatWithCarrier = 0x0000;
constexpr std::uint16_t kFormatWithoutCarrier = 0x0100;

// The four header words: format, frequency word, once count, repeat count.
constexpr std::size_t kProntoHeaderWords = 4;

// Time unit of a learned code in microseconds: frequency word x 0.241246,
// computed in double and rounded to float.
float TimeUnitUs(std::uint32_t frequencyWord);

// A learned code's words, with its durations and carrier as the tool computes
// them: every step in double precision, rounded to float where it is kept.
struct ProntoCode {
  std::uint16_t format = kFormatWithCarrier;
  std::uint16_t frequencyWord = 0;
  std::uint16_t oncePairs = 0;
  std::uint16_t repeatPairs = 0;
  std::vector<std::uint16_t> burstWords;  // 2 x (oncePairs + repeatPairs)

  // 0x0000 or 0x0100: a code of burst words that is analysed.
  bool Learned() const { return format == kFormatWithCarrier || format == kFormatWithoutCarrier; }
  int Pairs() const { return oncePairs + repeatPairs; }
  float TimeUnitUs() const { return ::TimeUnitUs(frequencyWord); }
  // 1000 / unit for format 0x0000; 0 without a carrier or with a unit of 0.
  float CarrierKHz() const;
  // Burst word x unit, each rounded to float: mark, space, mark, ...
  void Durations(std::vector<float>& durations) const;
  // The code's words in Pronto hex order.
  std::vector<std::uint16_t> Words() const;
};

// The words of a Pronto hex text: words of hexadecimal digits (upper or lower
// case, each with an optional 0x) separated by blanks or commas. False, with
// the reason, when a word is not a 16-bit hexadecimal number or there is none.
bool ParseProntoHexWords(std::string_view text, std::vector<std::uint16_t>& words,
                         std::string& error);

// The code of the words. False, with the reason, for fewer than four words,
// counts that disagree with the number of words, or a learned code (format
// 0000 or 0100) whose frequency word is 0.
bool ProntoCodeFromWords(const std::vector<std::uint16_t>& words, ProntoCode& code,
                         std::string& error);

// Words as Pronto hex text: four upper-case digits each, single blanks between.
void AppendProntoHex(std::string& text, const std::uint16_t* words, std::size_t count);
