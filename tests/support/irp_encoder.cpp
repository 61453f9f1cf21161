/*
 * Turns a parsed IRP protocol and its parameter values into signed durations in microseconds, and
 * a finished press into the burst words of a Pronto code. RenderIrp builds a Renderer, whose
 * constructor settles the starting value of the names; Press then walks the streams through Stream
 * and Items. Durations go straight to Push, while bit fields wait in a queue until Flush sends
 * them as bit spec symbols, which are items again. Assigned values, the clock and the queue live
 * through the whole press, so the parts must be rendered in the order they are sent. ProntoOfPress
 * needs only the rendered press.
 */
#include "tests/support/irp_encoder.h"

#include <cmath>

#include "extended/irp_evaluate.h"

namespace cfgtest {

namespace {

constexpr double kProntoTickUs = 0.241246;
// A code without carrier still counts its bursts in a unit: about 10 us.
constexpr std::uint16_t kUnmodulatedFrequencyWord = 41;
// A press that ends with a mark gets a final space of this length.
constexpr double kClosingSpaceUs = 20000;

// Decides which alternative of a variation Items sends: the first, second or third, or the last
// one there is.
enum class Part { kIntro, kRepeat, kEnding };

class Renderer;

// Gives EvaluateIrp the value of a name from the renderer's state at that moment.
struct RenderLookup {
  Renderer& renderer;
  bool operator()(int symbol, std::int64_t& out, int depth);
};

class Renderer {
 public:
  Renderer(const IrpProtocol& irp, const IrpValues& given, std::string& error);
  bool Press(int repeatCopies, RenderedPress& press);

 private:
  friend struct RenderLookup;
  bool Fail(const std::string& why) {
    // The first reason stands; later failures on the way out do not replace it.
    if (error_.empty()) error_ = why;
    return false;
  }
  bool Evaluate(int expr, std::int64_t& out) {
    RenderLookup lookup{*this};
    return EvaluateIrp(irp_.nodes, expr, lookup, out) || Fail("an expression without a value");
  }
  void Push(double signedUs);
  bool Duration(const IrpDuration& duration);
  bool Flush();
  bool Symbol(int bitspec, int symbol);
  bool Items(const IrpItems& items, Part part, int scope);
  bool Stream(int stream, Part part, int scope);

  const IrpProtocol& irp_;
  std::string& error_;
  std::vector<std::int64_t> values_;
  std::vector<bool> known_;
  std::vector<int> outerScope_;  // by bit spec: the scope its symbols are sent in
  // Both point into the caller's press or a local list of Press, which sets them before anything
  // is pushed.
  SignedDurations* part_ = nullptr;
  SignedDurations* whole_ = nullptr;
  // Time sent so far, counting also a leading silence that the whole press leaves out. origin_ is
  // the value of now_ where the running frame began, from which an extent is measured.
  double now_ = 0;
  double origin_ = 0;
  std::vector<bool> bits_;  // bit fields waiting to be sent, in the order sent
  // The bit spec of the waiting bits; the queue never mixes two.
  int bitsScope_ = -1;
  int held_ = kNoNode;  // the stream sent while the key is held
};

// A stored value wins over a definition. A definition is evaluated afresh at each use, so it
// follows the assignments made in between.
bool RenderLookup::operator()(int symbol, std::int64_t& out, int depth) {
  const auto s = static_cast<std::size_t>(symbol);
  if (renderer.known_[s]) {
    out = renderer.values_[s];
    return true;
  }
  const IrpDefinition* definition = renderer.irp_.FindDefinition(symbol);
  return definition != nullptr &&
         EvaluateIrp(renderer.irp_.nodes, definition->value, *this, out, depth);
}

Renderer::Renderer(const IrpProtocol& irp, const IrpValues& given, std::string& error)
    : irp_(irp),
      error_(error),
      values_(irp.symbols.size(), 0),
      known_(irp.symbols.size(), false),
      outerScope_(irp.bitspecs.size(), -1) {
  for (const auto& [name, value] : given) {
    const int symbol = irp.FindSymbol(name);
    // Given names that the protocol does not declare as parameters are passed over without an
    // error.
    if (symbol < 0 || irp.FindParameter(symbol) == nullptr) continue;
    values_[static_cast<std::size_t>(symbol)] = value;
    known_[static_cast<std::size_t>(symbol)] = true;
  }
  // Defaults may refer to other parameters (S = 255 - D): given ones first.
  for (const IrpParameter& parameter : irp.parameters) {
    const auto symbol = static_cast<std::size_t>(parameter.symbol);
    if (known_[symbol]) continue;
    std::int64_t value = 0;
    if (parameter.defaultValue != kNoNode) Evaluate(parameter.defaultValue, value);
    values_[symbol] = value;
    // Known even without a default, so that the parameter reads as 0 instead of failing later.
    known_[symbol] = true;
  }
  // A name that is both defined and assigned starts at its definition.
  for (const IrpAssignment& assignment : irp.assignments) {
    const auto symbol = static_cast<std::size_t>(assignment.symbol);
    const IrpDefinition* definition = irp.FindDefinition(assignment.symbol);
    if (known_[symbol] || definition == nullptr) continue;
    std::int64_t value = 0;
    if (Evaluate(definition->value, value)) {
      values_[symbol] = value;
      known_[symbol] = true;
    }
  }
  // RenderIrp takes a non-empty error as failure, so what could not be evaluated during this setup
  // must not stay behind.
  error_.clear();
}

// Adds one duration to the current part and to the whole press, merging neighbours of one sign:
// two marks of 560 become one of 1120.
void Renderer::Push(double signedUs) {
  // Zero has no sign, and would otherwise split two marks or two spaces that belong together.
  if (signedUs == 0) return;
  now_ += std::fabs(signedUs);
  for (SignedDurations* list : {part_, whole_}) {
    // Only the whole press loses its leading space. A part keeps it, because there it follows what
    // an earlier part sent.
    if (list->empty() && signedUs < 0 && list == whole_) continue;  // silence before the first mark
    if (!list->empty() && (list->back() > 0) == (signedUs > 0)) {
      list->back() += signedUs;
    } else {
      list->push_back(signedUs);
    }
  }
}

bool Renderer::Duration(const IrpDuration& duration) {
  double amount = duration.amount;
  // A named duration takes its amount from the name's current value, in the same unit.
  if (duration.name != kNoNode) {
    std::int64_t value = 0;
    if (!Evaluate(duration.name, value)) return false;
    amount = static_cast<double>(value);
  }
  const double us = amount * irp_.MicrosecondsPer(duration.unit);
  switch (duration.kind) {
    case IrpDurationKind::kFlash:
      Push(us);
      return true;
    case IrpDurationKind::kGap:
      Push(-us);
      return true;
    case IrpDurationKind::kExtent: {
      // An extent is the length of the full frame, so the gap is what remains: with an extent of
      // 108000 and 67500 already sent since origin_, the gap is 40500. A frame that leaves no gap
      // at all fails too.
      const double gap = us - (now_ - origin_);
      if (gap <= 0) return Fail("a frame longer than its extent");
      Push(-gap);
      // A second extent in the same stream is measured from the end of this one.
      origin_ = now_;
      return true;
    }
  }
  return true;
}

// Sends the waiting bits with their bit spec, a symbol for each chunk.
bool Renderer::Flush() {
  if (bits_.empty()) return true;
  // The queue is emptied before any symbol is sent: a symbol's items may queue bits of their own
  // for the outer bit spec and call Flush again.
  const std::vector<bool> bits = std::move(bits_);
  bits_.clear();
  const int bitspec = bitsScope_;
  const auto symbols = irp_.bitspecs[static_cast<std::size_t>(bitspec)].symbols.size();
  // Bits per symbol, from the number of symbols: 2 symbols take 1 bit, 4 take 2 and 16 take 4.
  int chunk = 0;
  while ((std::size_t{1} << chunk) < symbols) ++chunk;
  if (bits.size() % static_cast<std::size_t>(chunk) != 0)
    return Fail("bits that do not fill the symbols");
  // The bits are already in sending order, so the first of a chunk is its highest bit when
  // msbFirst is set and its lowest otherwise: 1 then 0 picks symbol 2 or symbol 1.
  for (std::size_t b = 0; b < bits.size(); b += static_cast<std::size_t>(chunk)) {
    int symbol = 0;
    for (int k = 0; k < chunk; ++k)
      if (bits[b + static_cast<std::size_t>(k)]) symbol |= 1 << (irp_.msbFirst ? chunk - 1 - k : k);
    if (!Symbol(bitspec, symbol)) return false;
  }
  return true;
}

// Sends a symbol's items in the scope around its bit spec, so that bit fields inside a symbol are
// coded by the outer bit spec and not by their own. Variations in a symbol take their first
// alternative in every part of the press.
bool Renderer::Symbol(int bitspec, int symbol) {
  const IrpItems& items =
      irp_.bitspecs[static_cast<std::size_t>(bitspec)].symbols[static_cast<std::size_t>(symbol)];
  return Items(items, Part::kIntro, outerScope_[static_cast<std::size_t>(bitspec)]) && Flush();
}

// Sends the items in order; scope is the bit spec that codes their bit fields, or negative for
// none.
bool Renderer::Items(const IrpItems& items, Part part, int scope) {
  for (const IrpItem& item : items) {
    const auto index = static_cast<std::size_t>(item.index);
    // Bit fields that follow each other stay in one queue, so a 1-bit and a 3-bit field together
    // can fill two symbols of 2 bits. Anything else must come after the bits before it.
    if (item.kind != IrpItemKind::kBitField && !Flush()) return false;
    switch (item.kind) {
      case IrpItemKind::kDuration:
        if (!Duration(irp_.durations[index])) return false;
        break;
      case IrpItemKind::kBitField: {
        const IrpBitField& field = irp_.bitFields[index];
        std::int64_t value = 0;
        std::int64_t width = 0;
        std::int64_t shift = 0;
        if (!Evaluate(field.value, value) || !Evaluate(field.width, width) ||
            (field.shift != kNoNode && !Evaluate(field.shift, shift)))
          return false;
        if (scope < 0) return Fail("a bit field outside any bit spec");
        if (scope != bitsScope_ && !Flush()) return false;
        bitsScope_ = scope;
        const auto sent = static_cast<std::uint64_t>(
            BitFieldValue(value, width, shift, field.complemented, false));
        // Either flag alone sends the highest bit first, and both together cancel out. A sent
        // value of 1 in 4 bits goes out as 0001 highest first and as 1000 otherwise.
        const bool highFirst = irp_.msbFirst != field.reversed;
        for (std::int64_t b = 0; b < width; ++b)
          bits_.push_back(((sent >> (highFirst ? width - 1 - b : b)) & 1) != 0);
        break;
      }
      case IrpItemKind::kAssignment: {
        const IrpAssignment& assignment = irp_.assignments[index];
        std::int64_t value = 0;
        if (!Evaluate(assignment.value, value)) return false;
        // Holds from the next item on and into later copies and parts, so a counter or toggle goes
        // on from frame to frame.
        values_[static_cast<std::size_t>(assignment.symbol)] = value;
        known_[static_cast<std::size_t>(assignment.symbol)] = true;
        break;
      }
      case IrpItemKind::kStream:
        if (!Stream(item.index, part, scope)) return false;
        break;
      case IrpItemKind::kVariation: {
        const auto& alternatives = irp_.variations[index].alternatives;
        // A part without an alternative of its own takes the last one: with two alternatives, the
        // ending sends the second.
        const std::size_t wanted = part == Part::kIntro ? 0 : part == Part::kRepeat ? 1 : 2;
        if (!Items(alternatives[wanted < alternatives.size() ? wanted : alternatives.size() - 1],
                   part, scope))
          return false;
        break;
      }
    }
  }
  // The last bits go out here, before the caller sends what follows this list.
  return Flush();
}

bool Renderer::Stream(int stream, Part part, int scope) {
  const IrpStream& s = irp_.streams[static_cast<std::size_t>(stream)];
  // Press sends the held stream itself, with its repeats; meeting it here means that another
  // stream would send it once more.
  if (stream == held_) return Fail("the held stream inside another copy");
  int inner = scope;
  if (s.bitspec != kNoNode) {
    // Symbol looks this up when the stream's bits are flushed, so it must be set before the items
    // are sent.
    outerScope_[static_cast<std::size_t>(s.bitspec)] = scope;
    inner = s.bitspec;
  }
  // Only a fixed count is repeated here; other repeat marks give one copy.
  const int times = s.repeat == IrpRepeat::kTimes ? s.times : 1;
  for (int t = 0; t < times; ++t) {
    // Each copy of a plain stream is a frame of its own. A stream with a bit spec does not restart
    // the clock, so an extent in it still counts from the start of the frame around it.
    if (s.bitspec == kNoNode) origin_ = now_;
    if (!Items(s.items, part, inner)) return false;
  }
  return true;
}

// Sends the items before the held stream as the intro, then the held stream's copies, then a last
// frame and the items after it as the ending.
bool Renderer::Press(int repeatCopies, RenderedPress& press) {
  press = RenderedPress{};
  whole_ = &press.whole;
  part_ = &press.intro;
  if (irp_.topBitspec != kNoNode) outerScope_[static_cast<std::size_t>(irp_.topBitspec)] = -1;
  const int top = irp_.topBitspec;
  std::vector<std::pair<int, int>> path;
  held_ = irp_.HeldStream(path);
  // With nothing held, the whole protocol is the intro; repeat and ending stay empty and
  // repeatCopies has no effect.
  if (held_ == kNoNode) return Stream(irp_.body, Part::kIntro, top);
  std::vector<int> scopes;
  int scope = top;
  // Goes down from the outer streams to the held one, sending at each level only the items before
  // the child that leads on.
  for (const auto& [stream, child] : path) {
    const IrpStream& s = irp_.streams[static_cast<std::size_t>(stream)];
    if (s.bitspec != kNoNode) {
      outerScope_[static_cast<std::size_t>(s.bitspec)] = scope;
      scope = s.bitspec;
    }
    // Kept for the way back up, where the rest of each level needs the same scope again.
    scopes.push_back(scope);
    origin_ = now_;
    if (!Items(IrpItems(s.items.begin(), s.items.begin() + child), Part::kIntro, scope))
      return false;
  }
  const IrpStream& held = irp_.streams[static_cast<std::size_t>(held_)];
  if (held.bitspec != kNoNode) {
    outerScope_[static_cast<std::size_t>(held.bitspec)] = scope;
    scope = held.bitspec;
  }
  // A stream sent at least once has its first copy in the intro, and repeatCopies come on top:
  // with 2 copies the whole press holds three of them.
  if (held.repeat == IrpRepeat::kPlus) {
    origin_ = now_;
    if (!Items(held.items, Part::kIntro, scope)) return false;
  }
  // The first copy is also the press's repeat part; the others are in the
  // whole press only.
  SignedDurations otherCopies;
  for (int copy = 0; copy < repeatCopies; ++copy) {
    part_ = copy == 0 ? &press.repeat : &otherCopies;
    origin_ = now_;
    if (!Items(held.items, Part::kRepeat, scope)) return false;
  }
  part_ = &press.ending;
  // The last frame is an additional copy after the repeats, sent only when the held items have an
  // alternative for it.
  if (irp_.HasLastFrameAlternative(held.items)) {
    origin_ = now_;
    if (!Items(held.items, Part::kEnding, scope)) return false;
  }
  // Back up from the innermost level, sending what follows the child; the + 1 skips the child
  // itself.
  for (std::size_t level = path.size(); level-- > 0;) {
    const IrpStream& s = irp_.streams[static_cast<std::size_t>(path[level].first)];
    origin_ = now_;
    if (!Items(IrpItems(s.items.begin() + path[level].second + 1, s.items.end()), Part::kEnding,
               scopes[level]))
      return false;
  }
  return true;
}

// A part of a Pronto code: pairs from the durations, which must open with
// a mark; a last mark gets a closing space.
std::vector<std::uint16_t> Words(SignedDurations durations, double unitUs, double jitter,
                                 TestRandom& random) {
  // Signs alternate after the merging in Push, so a list from mark to space has an even number of
  // words, as pairs need.
  if (!durations.empty() && durations.back() > 0) durations.push_back(-kClosingSpaceUs);
  std::vector<std::uint16_t> words;
  for (double d : durations) {
    const double us = std::fabs(d) * (1 + jitter * random.Signed());
    const double units = std::round(us / unitUs);
    // Kept in 1..65535, so that a short burst does not vanish and a long one does not wrap in its
    // 16-bit word.
    words.push_back(static_cast<std::uint16_t>(units < 1 ? 1 : units > 65535 ? 65535 : units));
  }
  return words;
}

}  // namespace

bool RenderIrp(const IrpProtocol& protocol, const IrpValues& values, int repeatCopies,
               RenderedPress& press, std::string& error) {
  error.clear();
  Renderer renderer(protocol, values, error);
  return renderer.Press(repeatCopies, press) && error.empty();
}

const char* ProntoStyleName(ProntoStyle style) {
  switch (style) {
    case ProntoStyle::kIntroRepeat:
      return "intro and repeat";
    case ProntoStyle::kOnceOnly:
      return "once part only";
    case ProntoStyle::kRepeatOnly:
      return "repeat part only";
  }
  return "";
}

// Measures the durations in units of the rounded frequency word, not of the exact carrier, since
// the word is all that the code itself carries.
ProntoCode ProntoOfPress(const RenderedPress& press, double carrierHz, ProntoStyle style,
                         double jitter, std::uint64_t seed) {
  ProntoCode code;
  code.format = carrierHz > 0 ? kFormatWithCarrier : kFormatWithoutCarrier;
  // For 38000 Hz, 1e6 / (38000 x 0.241246) is 109.08, so the word is 109 and the unit 26.3 us.
  code.frequencyWord =
      carrierHz > 0 ? static_cast<std::uint16_t>(std::lround(1e6 / (carrierHz * kProntoTickUs)))
                    : kUnmodulatedFrequencyWord;
  const double unitUs = code.frequencyWord * kProntoTickUs;
  TestRandom random(seed);
  SignedDurations once;
  SignedDurations repeat;
  if (style == ProntoStyle::kIntroRepeat) {
    once = press.intro;
    repeat = press.repeat;
    // Nothing comes before the once part, so its opening space can be dropped.
    if (!once.empty() && once.front() < 0) once.erase(once.begin());
    // A repeat that opens with a space: the space ends whatever comes
    // before it, the once part and the repeat part itself.
    if (!repeat.empty() && repeat.front() < 0) {
      // With a repeat of {-5000, 900, -500}, the repeat becomes {900, -5500}, and a once part that
      // ends with a mark gets a space of 5000. An empty part gets none, or it would open with a
      // space.
      const double opening = repeat.front();
      repeat.erase(repeat.begin());
      for (SignedDurations* part : {&once, &repeat}) {
        if (part->empty()) continue;
        if (part->back() < 0) {
          part->back() += opening;
        } else {
          part->push_back(opening);
        }
      }
    }
  } else {
    (style == ProntoStyle::kOnceOnly ? once : repeat) = press.whole;
  }
  // Both parts draw from one random source, so the order of these two calls is part of what a seed
  // stands for.
  const std::vector<std::uint16_t> onceWords = Words(once, unitUs, jitter, random);
  const std::vector<std::uint16_t> repeatWords = Words(repeat, unitUs, jitter, random);
  code.oncePairs = static_cast<std::uint16_t>(onceWords.size() / 2);
  code.repeatPairs = static_cast<std::uint16_t>(repeatWords.size() / 2);
  code.burstWords = onceWords;
  code.burstWords.insert(code.burstWords.end(), repeatWords.begin(), repeatWords.end());
  return code;
}

std::uint64_t TestRandom::Next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::int64_t TestRandom::Between(std::int64_t min, std::int64_t max) {
  // Taken in unsigned numbers, where the distance between far ends cannot overflow. min must not
  // be above max. For -2..2 the span is 4, and Next() % 5 gives 0..4 steps above min.
  const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
  // Over the full range span + 1 would wrap to 0 and the remainder would divide by zero.
  if (span == ~std::uint64_t{0}) return static_cast<std::int64_t>(Next());
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + Next() % (span + 1));
}

// The top 53 bits fit a double exactly; they give 0 up to just below 1, stretched to -1 up to just
// below 1.
double TestRandom::Signed() {
  return static_cast<double>(Next() >> 11) / static_cast<double>(std::uint64_t{1} << 53) * 2 - 1;
}

}  // namespace cfgtest
