#pragma once
// Short forms of Pronto hex: codes that carry a protocol's parameters in
// place of burst words. Word 0 names the form, word 1 (the frequency word)
// is not used, words 2 and 3 are the once and repeat pair counts, whose sum
// is the form's fixed number of pairs, and the parameters follow.
//   5000 RC5   device, function
//   5001 RC5x  device, subdevice, function, 0
//   6000 RC6   device, function (mode 0)
//   900A NEC1  device << 8 | subdevice, function << 8 | ~function
#include <cstdint>
#include <string>
#include <vector>

enum class ShortFormProtocol { kRc5, kRc5x, kRc6, kNec1 };

struct ShortFormCode {
  ShortFormProtocol protocol;
  int device;
  int subdevice;  // -1 where the form has none (RC5, RC6); NEC1 always has one
  int function;
};

// "RC5", "RC5x", "RC6" or "NEC1".
const char* ShortFormName(ShortFormProtocol protocol);
// The carrier fixed by the protocol: 36 kHz, or 38.4 kHz for NEC1.
double ShortFormCarrierKHz(ShortFormProtocol protocol);
// Whether a code with this format word is one of the short forms above.
bool IsShortFormWord(std::uint16_t formatWord);

// The parameters of a short-form code. On a code that breaks its form (a
// format word that is none of the four, wrong counts, a value out of range,
// a wrong complement) returns false with a short reason in error and leaves
// code as it was.
bool ParseShortForm(const std::vector<std::uint16_t>& words, ShortFormCode& code,
                    std::string& error);

// A code as durations in whole microseconds, each sequence a mark first and
// a space last, marks and spaces alternating.
struct RenderedShortForm {
  std::vector<std::uint32_t> once;
  std::vector<std::uint32_t> repeat;
  double carrierKHz;
};

// The code as the remote sends it, toggle bit 0. RC5, RC5x and RC6 send one
// frame, repeated while the key is held (the repeat sequence; no once
// sequence); NEC1 sends its frame once, then a short repeat frame. Each
// field is sent in its width in the frame, higher bits are not sent.
RenderedShortForm RenderShortForm(const ShortFormCode& code);
