#include "extended/row_matcher.h"

#include <algorithm>
#include <cmath>

#include "extended/irp_evaluate.h"

// The gaps between frames, at least this long, count for nothing in how
// closely a code fits a protocol: learners measure them loosely.
constexpr double kGapUs = 20000;

// A solution for the bits of parameters that only checks reveal (a style
// number, a device bit inside check bits) is searched for at most over this
// many bits.
constexpr int kMaxSolvedBits = 12;

// The values of names while a protocol is matched: parameters once every bit
// of them is known, variables as assigned (or as they were when a check was
// put off), definitions evaluated from them.
struct MatchLookup {
  RowMatcher& matcher;
  const std::int64_t* variables;
  bool operator()(int symbol, std::int64_t& out, int depth) {
    const DecodePlan& plan = *matcher.plan_;
    const auto s = static_cast<std::size_t>(symbol);
    const int slot = plan.slot[s];
    switch (plan.kinds[s]) {
      case SymbolKind::kParameter:
        if ((matcher.s_.full >> slot & 1) == 0) return false;
        out = matcher.s_.values[slot];
        return true;
      case SymbolKind::kVariable:
        out = variables[slot];
        return true;
      case SymbolKind::kDefinition:
        return EvaluateIrp(matcher.irp_->nodes, plan.definition[s], *this, out, depth);
      case SymbolKind::kUnknown:
        return false;
    }
    return false;
  }
};

bool RowMatcher::Evaluate(int expr, std::int64_t& out, const std::int64_t* variables) {
  MatchLookup lookup{*this, variables};
  return EvaluateIrp(irp_->nodes, expr, lookup, out);
}

// Adds a duration the protocol sends. Neighbours of one sign add up to one
// duration of the code; a space before the code's first mark is silence the
// capture does not hold. Fails once the sum overshoots the code's duration,
// or when a duration ends that the sum does not match.
bool RowMatcher::Emit(Cursor& c, double us, bool mark) {
  ++*steps_;
  if (us <= 0) return us == 0;
  c.elapsed += us;
  const bool atMark = (c.i & 1) == 0;
  if (mark == atMark) {
    c.pend += us;
  } else if (c.pend == 0) {
    return true;
  } else {
    if (c.i + 1 >= n_) return false;
    const double actual = d_[c.i];
    if (!Equal(actual, c.pend)) return false;
    c.error += std::fabs(actual - c.pend);
    if (c.pend < kGapUs) {
      c.misfit += std::fabs(actual - c.pend);
      c.weight += actual > c.pend ? actual : c.pend;
    }
    ++c.i;
    c.pend = us;
  }
  // The code's last space may run past what the protocol sends.
  return c.i == n_ - 1 || c.pend <= d_[c.i] || Equal(d_[c.i], c.pend);
}

// How far the duration being matched is from what was sent so far, in
// microseconds, when the two could be equal; else, when what follows may
// add to it, nothing yet (a run of levels is cut where its length is
// nearest a whole number of them); else it cannot be.
double RowMatcher::PendingScore(const Cursor& c, bool markMayGrow, bool spaceMayGrow) const {
  const double actual = d_[c.i];
  if (Equal(actual, c.pend)) return std::fabs(actual - c.pend);
  const bool atMark = (c.i & 1) == 0;
  if (!(atMark ? markMayGrow : spaceMayGrow)) return -1;
  return (actual - c.pend) * 1e-6;
}

void RowMatcher::NewSequence(int signatures, int count) {
  ++sequenceStamp_;
  sequencePairs_ = count / 2;
  if (signatureStamp_.size() < static_cast<std::size_t>(signatures)) {
    signatureStamp_.resize(static_cast<std::size_t>(signatures), 0);
    pairSymbols_.resize(static_cast<std::size_t>(signatures) * static_cast<std::size_t>(sequencePairs_));
  }
  if (pairSymbols_.size() < signatureStamp_.size() * static_cast<std::size_t>(sequencePairs_))
    pairSymbols_.resize(signatureStamp_.size() * static_cast<std::size_t>(sequencePairs_));
}

// The symbol of a mark-space pair bit spec that the pair of the code (its
// mark and the space after it) is, told once for every row of the same
// signature: as ChooseSymbol would with nothing known, when the space
// before the pair has just been matched and a mark follows it.
std::int8_t* RowMatcher::PairSymbols(const PlanBitspec& bitspec) {
  const auto signature = static_cast<std::size_t>(bitspec.signature);
  std::int8_t* symbols = pairSymbols_.data() + signature * static_cast<std::size_t>(sequencePairs_);
  if (signatureStamp_[signature] != sequenceStamp_) {
    signatureStamp_[signature] = sequenceStamp_;
    std::fill(symbols, symbols + sequencePairs_, kUnclassified);
  }
  return symbols;
}

int RowMatcher::PairSymbol(const PlanBitspec& bitspec, std::int8_t* symbols, int pair,
                           bool& ambiguous) {
  constexpr std::int8_t kAmbiguous = 0x40;
  std::int8_t& told = symbols[pair];
  if (told == kUnclassified) {
    const double mark = d_[2 * pair];
    const double space = d_[2 * pair + 1];
    int symbol = -1;
    int fitting = 0;
    double bestScore = 0;
    const double* range = bitspec.pairRanges.data();
    for (std::size_t k = 0; 2 * k < bitspec.durations.size(); ++k, range += 4) {
      if (mark < range[0] || mark > range[1] || space < range[2] || space > range[3]) continue;
      ++fitting;
      const double score =
          std::fabs(mark - bitspec.durations[2 * k]) + std::fabs(space + bitspec.durations[2 * k + 1]);
      if (symbol < 0 || score < bestScore) {
        symbol = static_cast<int>(k);
        bestScore = score;
      }
    }
    told = static_cast<std::int8_t>(symbol < 0 ? -1 : symbol | (fitting > 1 ? kAmbiguous : 0));
  }
  ambiguous = told >= 0 && (told & kAmbiguous) != 0;
  return told < 0 ? -1 : told & ~kAmbiguous;
}

// The symbol that fits the code best among those whose bits agree with the
// bits known already.
int RowMatcher::ChooseSymbol(const PlanBitspec& bitspec, int knownMask, int knownValue,
                             bool markMayGrow, bool spaceMayGrow, int* fitting) {
  if (fitting != nullptr) *fitting = 0;
  const int symbols = 1 << bitspec.chunkBits;
  int best = -1;
  Cursor bestCursor;
  double bestScore = 0;
  for (int k = 0; k < symbols; ++k) {
    if ((k & knownMask) != knownValue) continue;
    Cursor c = s_.cursor;
    c.error = 0;
    bool fits = true;
    if (bitspec.constant) {
      const auto end = static_cast<std::size_t>(bitspec.offsets[static_cast<std::size_t>(k) + 1]);
      for (auto d = static_cast<std::size_t>(bitspec.offsets[static_cast<std::size_t>(k)]);
           fits && d < end; ++d) {
        const float us = bitspec.durations[d];
        fits = Emit(c, us > 0 ? us : -us, us > 0);
      }
    } else {
      for (const PlanItem& item : bitspec.symbolItems[static_cast<std::size_t>(k)]) {
        if (!fits) break;
        std::int64_t amount = 1;
        switch (item.step) {
          case PlanStep::kFlash:
          case PlanStep::kGap:
            fits = Emit(c, item.us, item.step == PlanStep::kFlash);
            break;
          case PlanStep::kVariableFlash:
          case PlanStep::kVariableGap:
            fits = Evaluate(item.expr, amount, s_.variables) &&
                   Emit(c, static_cast<double>(amount) * item.us, item.step == PlanStep::kVariableFlash);
            break;
          default:
            break;
        }
      }
    }
    if (!fits) continue;
    const double pending = PendingScore(c, markMayGrow, spaceMayGrow);
    if (pending < 0) continue;
    if (fitting != nullptr) ++*fitting;
    const double score = c.error + pending;
    if (best < 0 || score < bestScore) {
      best = k;
      bestScore = score;
      bestCursor = c;
    }
  }
  if (best < 0) return -1;
  s_.cursor = bestCursor;
  if (!bitspec.constant) {
    for (const PlanItem& item : bitspec.symbolItems[static_cast<std::size_t>(best)]) {
      if (item.step != PlanStep::kAssign) continue;
      std::int64_t value = 0;
      if (!Evaluate(item.expr, value, s_.variables)) return -1;
      s_.variables[plan_->slot[static_cast<std::size_t>(item.symbol)]] = value;
    }
  }
  return best;
}

// Sets bits shift..shift+width of the parameter, or checks those already known.
bool RowMatcher::BindBits(int parameter, std::uint64_t bits, int shift, int width) {
  if (width <= 0) return true;
  const std::uint64_t mask = LowBits(width) << shift;
  const std::uint64_t placed = (bits << shift) & mask;
  const auto p = static_cast<std::size_t>(parameter);
  std::uint64_t& bound = s_.bound[p];
  std::uint64_t value = static_cast<std::uint64_t>(s_.values[p]);
  const std::uint64_t known = bound & mask;
  if (((value ^ placed) & known) != 0) return false;
  s_.checkedBits += BitCount(known);
  value = (value & ~mask) | placed;
  s_.values[p] = static_cast<std::int64_t>(value);
  bound |= mask;
  const std::uint64_t needed = plan_->parameters[p].valueBits;
  if ((bound & needed) == needed) s_.full |= std::uint64_t{1} << parameter;
  return true;
}

bool RowMatcher::BindField(int index, std::uint64_t sent) {
  const PlanField& field = plan_->fields[static_cast<std::size_t>(index)];
  const std::uint64_t widthMask = LowBits(field.width);
  switch (field.binding) {
    case FieldBinding::kConstant:
      s_.checkedBits += field.width;
      return field.sentConstant == sent;
    case FieldBinding::kParameter:
      return BindBits(field.parameter, (field.complemented ? ~sent : sent) & widthMask, field.shift,
                      field.width);
    case FieldBinding::kScaledParameter: {
      // The field holds bits shift.. of P << scale: those below scale are 0.
      const std::uint64_t bits = (field.complemented ? ~sent : sent) & widthMask;
      int low = field.scale - field.shift;
      low = low < 0 ? 0 : low > field.width ? field.width : low;
      if ((bits & LowBits(low)) != 0) return false;
      s_.checkedBits += low;
      return BindBits(field.parameter, bits >> low, field.shift + low - field.scale,
                      field.width - low);
    }
    case FieldBinding::kExpression:
      break;
  }
  if ((field.needs & ~s_.full) == 0) {
    std::int64_t value = 0;
    if (!Evaluate(field.expr, value, s_.variables)) return false;
    s_.checkedBits += field.width;
    return static_cast<std::uint64_t>(
               BitFieldValue(value, field.width, field.shift, field.complemented, false)) == sent;
  }
  if (s_.deferredCount == kMaxDeferred && (!ResolveDeferred(false) || s_.deferredCount == kMaxDeferred))
    return false;
  Deferred& later = s_.deferred[s_.deferredCount++];
  later.field = index;
  later.sent = static_cast<std::int64_t>(sent);
  for (int v = 0; v < kMaxPlanVariables; ++v) later.variables[v] = s_.variables[v];
  return true;
}

// The bits of a field known before it is read: a constant's, those of
// its parameter read earlier, a check's whose parameters are known.
bool RowMatcher::KnownBits(const PlanField& field, std::uint64_t& mask, std::uint64_t& value) {
  const std::uint64_t widthMask = LowBits(field.width);
  switch (field.binding) {
    case FieldBinding::kConstant:
      mask = widthMask;
      value = field.sentConstant;
      return true;
    case FieldBinding::kParameter:
      if (s_.bound[static_cast<std::size_t>(field.parameter)] == 0) {
        mask = 0;
        value = 0;
        return true;
      }
      [[fallthrough]];
    case FieldBinding::kScaledParameter: {
      const auto p = static_cast<std::size_t>(field.parameter);
      const int scale = field.binding == FieldBinding::kScaledParameter ? field.scale : 0;
      // The field holds bits shift.. of P << scale, those below scale 0.
      const std::uint64_t below = field.shift < scale ? LowBits(scale - field.shift) : 0;
      const int from = field.shift - scale;
      const std::uint64_t bound = from >= 0 ? s_.bound[p] >> from : s_.bound[p] << -from;
      const std::uint64_t bits =
          from >= 0 ? static_cast<std::uint64_t>(s_.values[p]) >> from
                    : static_cast<std::uint64_t>(s_.values[p]) << -from;
      mask = ((bound & ~below) | below) & widthMask;
      value = (field.complemented ? ~(bits & ~below) : bits & ~below) & mask;
      return true;
    }
    case FieldBinding::kExpression:
      break;
  }
  std::int64_t result = 0;
  if ((field.needs & ~s_.full) != 0 || !Evaluate(field.expr, result, s_.variables)) {
    mask = 0;
    value = 0;
    return true;
  }
  mask = widthMask;
  value = static_cast<std::uint64_t>(
      BitFieldValue(result, field.width, field.shift, field.complemented, false));
  return true;
}

// Reads the symbols of a run of bits from the cursor on; with known bits,
// each symbol among those that agree with them.
bool RowMatcher::ReadRun(const PlanItem& item, const PlanBitspec& bitspec, int total,
                         const BitRun* known, const BitRun* values, BitRun& run, BitRun* ambiguous,
                         int* read) {
  run.Clear();
  if (ambiguous != nullptr) ambiguous->Clear();
  std::int8_t* pairSymbols = bitspec.pairs ? PairSymbols(bitspec) : nullptr;
  const int chunk = bitspec.chunkBits;
  // Bits of a symbol in the order sent: the first is the symbol's highest
  // bit in a protocol sent most significant bit first.
  const bool reversed = irp_->msbFirst && chunk > 1;
  auto order = [&](std::uint64_t bits) {
    return reversed ? static_cast<int>(ReverseBits(bits, chunk)) : static_cast<int>(bits);
  };
  for (int b = 0; b < total; b += chunk) {
    int knownMask = 0;
    int knownValue = 0;
    if (known != nullptr) {
      const std::uint64_t mask = known->Take(b, chunk);
      knownMask = order(mask);
      knownValue = order(values->Take(b, chunk) & mask);
    }
    if (read != nullptr) *read = b;
    int symbol = -1;
    int fitting = 1;
    Cursor& c = s_.cursor;
    // A pair after a matched space, and before a mark (not the run's last
    // symbol when what follows may add to its space): told by the pair alone.
    const bool markFollows = b + chunk < total || (item.nextMark && !item.nextSpace);
    if (bitspec.pairs && markFollows && (c.i & 1) == 1 && c.pend > 0 && c.i + 2 < n_ - 1) {
      ++*steps_;
      if (!Equal(d_[c.i], c.pend)) return false;
      bool several = false;
      symbol = PairSymbol(bitspec, pairSymbols, (c.i + 1) / 2, several);
      if (symbol < 0) return false;
      fitting = several ? 2 : 1;
      if ((symbol & knownMask) == knownValue) {
        const auto from = static_cast<std::size_t>(2 * symbol);
        // The space before and the pair's mark are matched; its space is
        // matched when what follows closes it.
        const double before = d_[c.i];
        const double mark = d_[c.i + 1];
        const double m = bitspec.durations[from];
        if (c.pend < kGapUs) {
          c.misfit += std::fabs(before - c.pend);
          c.weight += std::max(before, c.pend);
        }
        c.misfit += std::fabs(mark - m);
        c.weight += std::max(mark, m);
        c.i += 2;
        c.pend = -bitspec.durations[from + 1];
        c.elapsed += bitspec.durations[from] - bitspec.durations[from + 1];
      } else {
        symbol = ChooseSymbol(bitspec, knownMask, knownValue, bitspec.opensWithMark,
                              bitspec.opensWithSpace, &fitting);
      }
    } else if (b + chunk < total) {
      symbol = ChooseSymbol(bitspec, knownMask, knownValue, bitspec.opensWithMark,
                            bitspec.opensWithSpace, &fitting);
    } else {
      symbol = ChooseSymbol(bitspec, knownMask, knownValue, item.nextMark, item.nextSpace,
                            &fitting);
    }
    if (symbol < 0 || OutOfSteps()) return false;
    if (ambiguous != nullptr && fitting > 1) ambiguous->Put(b, 1, 1);
    run.Put(b, chunk, static_cast<std::uint64_t>(order(static_cast<std::uint64_t>(symbol))));
  }
  if (read != nullptr) *read = total;
  return true;
}

bool RowMatcher::MatchBits(const PlanItem& item) {
  const PlanBitspec& bitspec = plan_->bitspecs[static_cast<std::size_t>(item.bitspec)];
  const bool msb = irp_->msbFirst;
  BitRun known;
  BitRun values;
  bool anyKnown = false;
  int total = 0;
  for (int f = item.first; f < item.first + item.count; ++f) {
    const PlanField& field = plan_->fields[static_cast<std::size_t>(f)];
    if (total + field.width > kMaxRunBits) return false;
    std::uint64_t mask = 0;
    std::uint64_t value = 0;
    KnownBits(field, mask, value);
    if (mask != 0) {
      const bool highFirst = msb != field.reversed;
      known.Put(total, field.width, SentOrder(mask, field.width, highFirst));
      values.Put(total, field.width, SentOrder(value, field.width, highFirst));
      anyKnown = true;
    }
    total += field.width;
  }
  if (total % bitspec.chunkBits != 0) return false;
  BitRun run;
  bool read = false;
  if (bitspec.shared) {
    // Read with nothing known once for every row of this bit spec; kept
    // when it agrees with what this row knows.
    const Cursor start = s_.cursor;
    RunMemo& memo = memos_[static_cast<std::size_t>(bitspec.signature * 7 + start.i) % kRunMemos];
    if (memo.stamp == sequenceStamp_ && memo.signature == bitspec.signature && memo.i == start.i &&
        memo.pend == start.pend && memo.bits == total && memo.nextMark == item.nextMark &&
        memo.nextSpace == item.nextSpace) {
      ++*steps_;
    } else {
      memo.fits = ReadRun(item, bitspec, total, nullptr, nullptr, memo.run, &memo.ambiguous,
                          &memo.read);
      if (exhausted_) return false;
      memo.stamp = sequenceStamp_;
      memo.signature = bitspec.signature;
      memo.i = start.i;
      memo.pend = start.pend;
      memo.bits = total;
      memo.nextMark = item.nextMark;
      memo.nextSpace = item.nextSpace;
      memo.end = s_.cursor;
      memo.end.misfit -= start.misfit;
      memo.end.weight -= start.weight;
      memo.sentUs = s_.cursor.elapsed - start.elapsed;
      s_.cursor = start;
    }
    // The first symbol read that the known bits rule out. Up to it a read
    // with them goes the same way; when that symbol was the only one to fit
    // (or the read failed after the known bits agreed), it fails too.
    int differs = memo.read;
    for (int w = 0; w < kMaxRunBits / 64 && differs == memo.read; ++w) {
      const std::uint64_t diff = (memo.run.words[w] ^ values.words[w]) & known.words[w];
      if (diff == 0) continue;
      int bit = 0;
      while ((diff >> bit & 1) == 0) ++bit;
      differs = std::min(memo.read, w * 64 + bit);
    }
    if (differs == memo.read) {
      if (!memo.fits) return false;
      run = memo.run;
      s_.cursor.i = memo.end.i;
      s_.cursor.pend = memo.end.pend;
      s_.cursor.elapsed = start.elapsed + memo.sentUs;
      s_.cursor.misfit = start.misfit + memo.end.misfit;
      s_.cursor.weight = start.weight + memo.end.weight;
      read = true;
    } else if (memo.ambiguous.Take(differs - differs % bitspec.chunkBits, 1) == 0) {
      return false;
    }
  }
  if (!read && !ReadRun(item, bitspec, total, anyKnown ? &known : nullptr, &values, run))
    return false;
  s_.bitsRead += total;
  int position = 0;
  for (int f = item.first; f < item.first + item.count; ++f) {
    const PlanField& field = plan_->fields[static_cast<std::size_t>(f)];
    const bool highFirst = msb != field.reversed;
    const std::uint64_t value = SentOrder(run.Take(position, field.width), field.width, highFirst);
    position += field.width;
    if (!BindField(f, value)) return false;
  }
  return true;
}

bool RowMatcher::Walk(const PlanItems& items) {
  for (const PlanItem& item : items) {
    Cursor& c = s_.cursor;
    std::int64_t amount = 0;
    switch (item.step) {
      case PlanStep::kFlash:
      case PlanStep::kGap:
        if (!Emit(c, item.us, item.step == PlanStep::kFlash)) return false;
        break;
      case PlanStep::kVariableFlash:
      case PlanStep::kVariableGap:
        if (!Evaluate(item.expr, amount, s_.variables) ||
            !Emit(c, static_cast<double>(amount) * item.us, item.step == PlanStep::kVariableFlash))
          return false;
        break;
      case PlanStep::kExtent: {
        const double gap = item.us - c.elapsed;
        if (!(gap > 0) || !Emit(c, gap, false)) return false;
        c.elapsed = 0;
        break;
      }
      case PlanStep::kOrigin:
        c.elapsed = 0;
        if (s_.deferredCount > 0 && !ResolveDeferred(false)) return false;
        break;
      case PlanStep::kBits:
        if (!MatchBits(item)) return false;
        break;
      case PlanStep::kAssign:
        if (!Evaluate(item.expr, amount, s_.variables)) return false;
        s_.variables[plan_->slot[static_cast<std::size_t>(item.symbol)]] = amount;
        break;
    }
    if (OutOfSteps()) return false;
  }
  return true;
}

// Checks the put-off bits whose parameters are known now; with final, the
// rest too, after solving for the bits only they reveal.
bool RowMatcher::ResolveDeferred(bool final) {
  int kept = 0;
  for (int k = 0; k < s_.deferredCount; ++k) {
    const Deferred& later = s_.deferred[k];
    const PlanField& field = plan_->fields[static_cast<std::size_t>(later.field)];
    if ((field.needs & ~s_.full) != 0) {
      s_.deferred[kept++] = later;
      continue;
    }
    std::int64_t value = 0;
    if (!Evaluate(field.expr, value, later.variables)) return false;
    if (BitFieldValue(value, field.width, field.shift, field.complemented, false) != later.sent)
      return false;
    s_.checkedBits += field.width;
  }
  s_.deferredCount = kept;
  return !final || kept == 0 || SolveRemaining();
}

// Tries every value of the unknown bits of the parameters the remaining
// checks read, lowest first, and keeps the first that passes all of them.
bool RowMatcher::SolveRemaining() {
  std::uint64_t needs = 0;
  for (int k = 0; k < s_.deferredCount; ++k)
    needs |= plan_->fields[static_cast<std::size_t>(s_.deferred[k].field)].needs;
  int unknown[kMaxSolvedBits][2];  // parameter, bit
  int count = 0;
  for (std::size_t p = 0; p < plan_->parameters.size(); ++p) {
    if ((needs >> p & 1) == 0) continue;
    const std::uint64_t missing = plan_->parameters[p].valueBits & ~s_.bound[p];
    for (int bit = 0; bit < 64; ++bit) {
      if ((missing >> bit & 1) == 0) continue;
      if (count == kMaxSolvedBits) return false;
      unknown[count][0] = static_cast<int>(p);
      unknown[count][1] = bit;
      ++count;
    }
  }
  if ((needs >> plan_->parameters.size()) != 0 && plan_->parameters.size() < 64) return false;
  // Only the values, their known bits and the full mask change while trying.
  std::int64_t values[kMaxPlanParameters];
  std::uint64_t bound[kMaxPlanParameters];
  const std::size_t parameters = plan_->parameters.size();
  for (std::size_t p = 0; p < parameters; ++p) {
    values[p] = s_.values[p];
    bound[p] = s_.bound[p];
  }
  const std::uint64_t full = s_.full;
  for (std::uint32_t combination = 0; combination < (1u << count); ++combination) {
    for (std::size_t p = 0; p < parameters; ++p) {
      s_.values[p] = values[p];
      s_.bound[p] = bound[p];
    }
    s_.full = full;
    for (int u = 0; u < count; ++u) {
      const auto p = static_cast<std::size_t>(unknown[u][0]);
      const std::uint64_t bit = std::uint64_t{1} << unknown[u][1];
      std::uint64_t value = static_cast<std::uint64_t>(s_.values[p]);
      value = (combination >> u & 1) != 0 ? value | bit : value & ~bit;
      s_.values[p] = static_cast<std::int64_t>(value);
      s_.bound[p] |= bit;
    }
    for (std::size_t p = 0; p < parameters; ++p)
      if ((s_.bound[p] & plan_->parameters[p].valueBits) == plan_->parameters[p].valueBits)
        s_.full |= std::uint64_t{1} << p;
    ++*steps_;
    bool allHold = true;
    for (int k = 0; k < s_.deferredCount && allHold; ++k) {
      const Deferred& later = s_.deferred[k];
      const PlanField& field = plan_->fields[static_cast<std::size_t>(later.field)];
      std::int64_t value = 0;
      allHold = Evaluate(field.expr, value, later.variables) &&
                BitFieldValue(value, field.width, field.shift, field.complemented, false) == later.sent;
    }
    if (allHold) {
      for (int k = 0; k < s_.deferredCount; ++k)
        s_.checkedBits += plan_->fields[static_cast<std::size_t>(s_.deferred[k].field)].width;
      s_.deferredCount = 0;
      return true;
    }
    if (OutOfSteps()) break;
  }
  for (std::size_t p = 0; p < parameters; ++p) {
    s_.values[p] = values[p];
    s_.bound[p] = bound[p];
  }
  s_.full = full;
  return false;
}

// The code ends here: its last space follows what was sent (no shorter than
// that, or at least the minimum lead-out), or what was sent ends with a mark
// and the code's last space follows it.
bool RowMatcher::AtEnd() const {
  const Cursor& c = s_.cursor;
  if (c.i == n_ - 1 && (c.i & 1) == 1) {
    const double actual = d_[c.i];
    return actual >= c.pend || Equal(actual, c.pend) || actual >= tolerance_.minimumLeadOutUs;
  }
  return c.i == n_ - 2 && (c.i & 1) == 0 && c.pend > 0 && Equal(d_[c.i], c.pend);
}

bool RowMatcher::Finish(MatchResult& result) {
  // A lead-in alone (a protocol whose frames may all be left out) names nothing.
  if (s_.bitsRead == 0 || !ResolveDeferred(true)) return false;
  for (std::size_t p = 0; p < plan_->parameters.size(); ++p) {
    if (s_.bound[p] == 0) continue;
    const PlanParameter& parameter = plan_->parameters[p];
    if (s_.values[p] < parameter.min || s_.values[p] > parameter.max) return false;
  }
  for (std::size_t p = 0; p < plan_->parameters.size(); ++p) {
    result.values[p] = s_.values[p];
    result.bound[p] = s_.bound[p];
  }
  result.checkedBits = s_.checkedBits;
  result.misfit = s_.cursor.weight > 0 ? s_.cursor.misfit / s_.cursor.weight : 0;
  result.frames = walks_ + (plan_->repeatInIntro || plan_->recurring ? 1 : 0);
  // Repeats were seen when a copy of the repeat follows the first frame, or
  // when the code's own repeat part holds a copy (the code repeats it).
  const bool firstFrameIsRepeat = !plan_->introSends;
  result.repeatSeen = walks_ >= (firstFrameIsRepeat ? 2 : 1) ||
                      (signal_.hasRepeatPart && walks_ >= 1 && lastWalkStart_ >= signal_.repeatStart);
  return true;
}

bool RowMatcher::Match(const IrpProtocol& irp, const DecodePlan& plan,
                       const MatchTolerance& tolerance, const MatchSignal& signal,
                       std::uint64_t& steps, std::uint64_t stepLimit, MatchResult& result) {
  irp_ = &irp;
  plan_ = &plan;
  tolerance_ = tolerance;
  signal_ = signal;
  d_ = signal.durations;
  n_ = signal.count;
  steps_ = &steps;
  stepLimit_ = stepLimit;
  exhausted_ = false;
  walks_ = 0;
  lastWalkStart_ = 0;
  if (n_ < 2) return false;
  s_.cursor = Cursor{};
  for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
    s_.values[p] = 0;
    s_.bound[p] = 0;
  }
  s_.full = 0;
  s_.checkedBits = 0;
  s_.bitsRead = 0;
  s_.deferredCount = 0;
  for (int v = 0; v < kMaxPlanVariables; ++v) {
    s_.variables[v] = 0;
    if (v < plan.variableCount && plan.variableInitial[static_cast<std::size_t>(v)] != kNoNode &&
        !Evaluate(plan.variableInitial[static_cast<std::size_t>(v)], s_.variables[v], s_.variables))
      return false;
  }
  if (!Walk(plan.intro)) return false;
  // A protocol sent once matches copy after copy of itself.
  const PlanItems& repeat = plan.recurring ? plan.intro : plan.repeat;
  for (;;) {
    if (plan.ending.empty()) {
      if (AtEnd()) return Finish(result);
    } else {
      saved_ = s_;
      if (Walk(plan.ending) && AtEnd() && Finish(result)) return true;
      if (exhausted_) return false;
      s_ = saved_;
    }
    if (repeat.empty() || s_.cursor.i >= n_ - 1) return false;
    const Cursor& c = s_.cursor;
    lastWalkStart_ = c.pend == 0 ? c.i : (c.i & 1) == 1 ? c.i + 1 : c.i;
    if (!Walk(repeat)) return false;
    ++walks_;
  }
}
