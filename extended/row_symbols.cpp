// Reading a run of bits from a code: each symbol told from the code's
// durations (once for every row of the same symbols), the bits put into the
// run's fields and bound to the parameters or checked against what is known.
#include <algorithm>
#include <cmath>

#include "extended/irp_evaluate.h"
#include "extended/row_matcher.h"

void RowMatcher::NewSequence(int signatures, int count) {
  ++sequenceStamp_;
  sequencePairs_ = count / 2;
  if (signatureStamp_.size() < static_cast<std::size_t>(signatures)) {
    signatureStamp_.resize(static_cast<std::size_t>(signatures), 0);
    pairSymbols_.resize(static_cast<std::size_t>(signatures) *
                        static_cast<std::size_t>(sequencePairs_));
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

std::int8_t RowMatcher::ClassifyPair(const PlanBitspec& bitspec, int pair) const {
  const double mark = d_[2 * pair];
  const double space = d_[2 * pair + 1];
  int symbol = -1;
  int fitting = 0;
  double bestScore = 0;
  const double* range = bitspec.pairRanges.data();
  for (std::size_t k = 0; 2 * k < bitspec.durations.size(); ++k, range += 4) {
    if (mark < range[0] || mark > range[1] || space < range[2] || space > range[3]) continue;
    ++fitting;
    const double score = std::fabs(mark - bitspec.durations[2 * k]) +
                         std::fabs(space + bitspec.durations[2 * k + 1]);
    if (symbol < 0 || score < bestScore) {
      symbol = static_cast<int>(k);
      bestScore = score;
    }
  }
  return static_cast<std::int8_t>(symbol < 0 ? -1 : symbol | (fitting > 1 ? kAmbiguousPair : 0));
}

// The symbol that fits the code best among those whose bits agree with the
// bits known already.
int RowMatcher::ChooseSymbol(const PlanBitspec& bitspec, int knownMask, int knownValue,
                             bool markMayGrow, bool spaceMayGrow, int* fitting) {
  if (fitting != nullptr) *fitting = 0;
  const int symbols = 1 << bitspec.chunkBits;
  const float* durations = bitspec.durations.data();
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
        const float us = durations[d];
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
                   Emit(c, static_cast<double>(amount) * item.us,
                        item.step == PlanStep::kVariableFlash);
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
  if (s_.deferredCount == kMaxDeferred &&
      (!ResolveDeferred(false) || s_.deferredCount == kMaxDeferred))
    return false;
  Deferred& later = s_.deferred[s_.deferredCount++];
  later.field = index;
  later.sent = static_cast<std::int64_t>(sent);
  for (int v = 0; v < kMaxPlanVariables; ++v) later.variables[v] = s_.variables[v];
  return true;
}

// The bits of a field known before it is read: a constant's, those of
// its parameter read earlier, a check's whose parameters are known.
void RowMatcher::KnownBits(const PlanField& field, std::uint64_t& mask, std::uint64_t& value) {
  const std::uint64_t widthMask = LowBits(field.width);
  switch (field.binding) {
    case FieldBinding::kConstant:
      mask = widthMask;
      value = field.sentConstant;
      return;
    case FieldBinding::kParameter:
      if (s_.bound[static_cast<std::size_t>(field.parameter)] == 0) {
        mask = 0;
        value = 0;
        return;
      }
      [[fallthrough]];
    case FieldBinding::kScaledParameter: {
      const auto p = static_cast<std::size_t>(field.parameter);
      const int scale = field.binding == FieldBinding::kScaledParameter ? field.scale : 0;
      // The field holds bits shift.. of P << scale, those below scale 0.
      const std::uint64_t below = field.shift < scale ? LowBits(scale - field.shift) : 0;
      const int from = field.shift - scale;
      const std::uint64_t bound = from >= 0 ? s_.bound[p] >> from : s_.bound[p] << -from;
      const std::uint64_t bits = from >= 0 ? static_cast<std::uint64_t>(s_.values[p]) >> from
                                           : static_cast<std::uint64_t>(s_.values[p]) << -from;
      mask = ((bound & ~below) | below) & widthMask;
      value = (field.complemented ? ~(bits & ~below) : bits & ~below) & mask;
      return;
    }
    case FieldBinding::kExpression:
      break;
  }
  std::int64_t result = 0;
  if ((field.needs & ~s_.full) != 0 || !Evaluate(field.expr, result, s_.variables)) {
    mask = 0;
    value = 0;
    return;
  }
  mask = widthMask;
  value = static_cast<std::uint64_t>(
      BitFieldValue(result, field.width, field.shift, field.complemented, false));
}

// The symbols of pairs told by the pair alone, from bit b on as long as one
// follows another (before bit end, after a matched space, with a mark after
// it), the cursor in locals. Stops at the bit reached; at a pair whose
// symbol the known bits rule out, with the step of telling it taken.
// Compiled apart for reads with known bits and without.
template <bool kKnown>
RowMatcher::PairRead RowMatcher::ReadPairs(const PlanBitspec& bitspec, std::int8_t* symbols, int b,
                                           int end, const BitRun* known, const BitRun* values,
                                           BitRun& run, BitRun* ambiguous, int* read) {
  const int chunk = bitspec.chunkBits;
  const bool reversed = irp_->msbFirst && chunk > 1;
  auto order = [&](std::uint64_t bits) {
    return reversed ? static_cast<int>(ReverseBits(bits, chunk)) : static_cast<int>(bits);
  };
  const float* durations = bitspec.durations.data();
  const bool twoSymbols = bitspec.durations.size() == 4;
  const double* ranges = bitspec.pairRanges.data();
  const float* d = d_;
  const int last = n_ - 1;
  Cursor& c = s_.cursor;
  int i = c.i;
  double pend = c.pend;
  double elapsed = c.elapsed;
  double misfit = c.misfit;
  double weight = c.weight;
  std::uint64_t steps = *steps_;
  PairRead result{b, false, false};
  for (; b < end && (i & 1) == 1 && pend > 0 && i + 2 < last; b += chunk) {
    int knownMask = 0;
    int knownValue = 0;
    if (kKnown) {
      const std::uint64_t mask = known->Take(b, chunk);
      knownMask = order(mask);
      knownValue = order(values->Take(b, chunk) & mask);
    }
    if (read != nullptr) *read = b;
    ++steps;
    const double before = d[i];
    if (!Equal(before, pend)) {
      result.fails = true;
      break;
    }
    const int pair = (i + 1) / 2;
    std::int8_t& told = symbols[pair];
    if (told == kUnclassified) {
      if (twoSymbols) {
        // Which of two symbols, without a branch on it: that follows the
        // code's bits, which no branch predicts. Both fit only where their
        // tolerances overlap: told as every other pair is.
        const double mark = d[i + 1];
        const double space = d[i + 2];
        const bool first =
            !(mark < ranges[0]) & !(mark > ranges[1]) & !(space < ranges[2]) & !(space > ranges[3]);
        const bool second =
            !(mark < ranges[4]) & !(mark > ranges[5]) & !(space < ranges[6]) & !(space > ranges[7]);
        told = static_cast<std::int8_t>(int{second} - int{!(first | second)});
        if (first & second) told = ClassifyPair(bitspec, pair);
      } else {
        told = ClassifyPair(bitspec, pair);
      }
    }
    if (told < 0) {
      result.fails = true;
      break;
    }
    const int symbol = told & ~kAmbiguousPair;
    if ((symbol & knownMask) != knownValue) {
      result.disagrees = true;
      break;
    }
    // The space before and the pair's mark are matched; its space is
    // matched when what follows closes it.
    const auto from = static_cast<std::size_t>(2 * symbol);
    const double mark = d[i + 1];
    const double m = durations[from];
    if (pend < kGapUs) {
      misfit += std::fabs(before - pend);
      weight += std::max(before, pend);
    }
    misfit += std::fabs(mark - m);
    weight += std::max(mark, m);
    i += 2;
    pend = -durations[from + 1];
    elapsed += durations[from] - durations[from + 1];
    if (steps > stepLimit_) {
      exhausted_ = true;
      result.fails = true;
      break;
    }
    if (ambiguous != nullptr && (told & kAmbiguousPair) != 0) ambiguous->Put(b, 1, 1);
    run.Put(b, chunk, static_cast<std::uint64_t>(order(static_cast<std::uint64_t>(symbol))));
  }
  c.i = i;
  c.pend = pend;
  c.elapsed = elapsed;
  c.misfit = misfit;
  c.weight = weight;
  *steps_ = steps;
  result.b = b;
  return result;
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
  const bool markAfterRun = item.nextMark && !item.nextSpace;
  // The bits whose symbol has a mark after it.
  const int pairsEnd = markAfterRun ? total : total - chunk;
  for (int b = 0; b < total; b += chunk) {
    if (pairSymbols != nullptr && b < pairsEnd) {
      const PairRead pairs = known != nullptr
                                 ? ReadPairs<true>(bitspec, pairSymbols, b, pairsEnd, known, values,
                                                   run, ambiguous, read)
                                 : ReadPairs<false>(bitspec, pairSymbols, b, pairsEnd, known,
                                                    values, run, ambiguous, read);
      if (pairs.fails) return false;
      b = pairs.b;
      if (b >= total) break;
      if (pairs.disagrees) {
        // The pair alone tells a symbol the known bits rule out.
        const std::uint64_t mask = known->Take(b, chunk);
        int fitting = 0;
        const int symbol = ChooseSymbol(bitspec, order(mask), order(values->Take(b, chunk) & mask),
                                        bitspec.opensWithMark, bitspec.opensWithSpace, &fitting);
        if (symbol < 0 || OutOfSteps()) return false;
        if (ambiguous != nullptr && fitting > 1) ambiguous->Put(b, 1, 1);
        run.Put(b, chunk, static_cast<std::uint64_t>(order(static_cast<std::uint64_t>(symbol))));
        continue;
      }
    }
    int knownMask = 0;
    int knownValue = 0;
    if (known != nullptr) {
      const std::uint64_t mask = known->Take(b, chunk);
      knownMask = order(mask);
      knownValue = order(values->Take(b, chunk) & mask);
    }
    if (read != nullptr) *read = b;
    // What the pair loop leaves: a symbol not after a matched space or not
    // before a mark, and the run's last one when what follows may add to
    // its space.
    const bool last = b + chunk >= total;
    int fitting = 0;
    const int symbol =
        ChooseSymbol(bitspec, knownMask, knownValue, last ? item.nextMark : bitspec.opensWithMark,
                     last ? item.nextSpace : bitspec.opensWithSpace, &fitting);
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
      memo.fits =
          ReadRun(item, bitspec, total, nullptr, nullptr, memo.run, &memo.ambiguous, &memo.read);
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
