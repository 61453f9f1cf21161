#pragma once
// Renders a protocol written in the IRP notation, with given parameters,
// into durations and Pronto codes: the tests' own sender of every protocol
// of the extended set, written apart from the decoder (it renders, it never
// matches).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "extended/irp_syntax.h"
#include "ircode/pronto_code.h"

namespace cfgtest {

using IrpValues = std::map<std::string, std::int64_t>;
// Durations in microseconds, + a mark and - a space; neighbours of one sign
// merged, no leading space.
using SignedDurations = std::vector<double>;

// One press of the key: the first frame (intro), one copy of what repeats
// while the key is held (repeat; empty for a protocol sent once) and the end
// of the press (ending), each rendered after the ones before it.
struct RenderedPress {
  SignedDurations intro;
  SignedDurations repeat;
  SignedDurations ending;
  // The whole press with the repeat sent the given number of times.
  SignedDurations whole;
};

// Renders the protocol; false, with the reason, when it cannot (a name
// without a value, an extent shorter than its frame, ...). Parameters not
// given take their default (or 0).
bool RenderIrp(const IrpProtocol& protocol, const IrpValues& values, int repeatCopies,
               RenderedPress& press, std::string& error);

// How a code is laid out in Pronto hex.
enum class ProntoStyle {
  kIntroRepeat,  // once = the intro, repeat = one copy of the repeat (a generator's form)
  kOnceOnly,     // everything in the once part (a learning remote's capture)
  kRepeatOnly,   // everything in the repeat part
};
const char* ProntoStyleName(ProntoStyle style);

// The press as a Pronto code at the protocol's carrier (format 0100 for
// none), each duration off by a random factor within 1 +- jitter.
ProntoCode ProntoOfPress(const RenderedPress& press, double carrierHz, ProntoStyle style,
                         double jitter, std::uint64_t seed);

// A repeatable source of random numbers, alike on every platform.
class TestRandom {
 public:
  explicit TestRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // Uniform in min..max (inclusive).
  std::int64_t Between(std::int64_t min, std::int64_t max);
  // Uniform in -1..1.
  double Signed();

 private:
  std::uint64_t state_;
};

}  // namespace cfgtest
