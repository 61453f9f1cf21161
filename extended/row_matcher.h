#pragma once
// Matches one protocol's plan against a learned code's durations: its first
// frame, as many repeats as the code holds and its ending, every duration of
// the code used, the parameters read from the bits on the way.
#include <cmath>
#include <cstdint>
#include <vector>

#include "extended/bit_run.h"
#include "extended/decode_plan.h"
#include "extended/irp_syntax.h"

// The gaps between frames, at least this long, count for nothing in how
// closely a code fits a protocol: learners measure them loosely.
constexpr double kGapUs = 20000;

struct MatchSignal {
  const float* durations = nullptr;  // mark, space, ... in microseconds
  int count = 0;                     // even
  int repeatStart = 0;               // index of the first duration of the repeat part
  bool hasRepeatPart = false;
};

// Two durations are equal when they differ by at most absoluteUs or by at
// most relative times the larger; the last space of a code may also be any
// length from minimumLeadOutUs up.
struct MatchTolerance {
  double relative = 0.3;
  double absoluteUs = 100;
  double minimumLeadOutUs = 20000;
};

struct MatchResult {
  std::int64_t values[kMaxPlanParameters] = {};
  std::uint64_t bound[kMaxPlanParameters] = {};  // the bits of each value read from the code
  int checkedBits = 0;  // bits that matched a constant, a complement or a checksum
  double misfit = 0;    // how far off the durations matched are, relative to their lengths
  int frames = 0;       // copies of the repeat sent (for a protocol sent once: the copies)
  bool repeatSeen = false;
};

class RowMatcher {
 public:
  // A new sequence of durations is to be matched (by several rows): what
  // was learned of the last one is forgotten. signatures: the table's
  // number of bit spec signatures.
  void NewSequence(int signatures, int count);

  // Whether the plan matches the whole signal. steps counts the work; the
  // match gives up (false, exhausted set) once steps passes stepLimit.
  bool Match(const IrpProtocol& irp, const DecodePlan& plan, const MatchTolerance& tolerance,
             const MatchSignal& signal, std::uint64_t& steps, std::uint64_t stepLimit,
             MatchResult& result);
  bool Exhausted() const { return exhausted_; }

 private:
  struct Cursor {
    int i = 0;           // the duration being matched
    double pend = 0;     // microseconds of it accounted for so far
    double elapsed = 0;  // microseconds since the frame's start
    double error = 0;    // microseconds the durations matched while a symbol is chosen are off
    double misfit = 0;   // microseconds all durations matched (but gaps) are off, summed
    double weight = 0;   // ... and the longer of each pair compared, summed
  };
  // A check of bits whose expression could not be evaluated yet.
  struct Deferred {
    std::int32_t field;
    std::int64_t sent;
    std::int64_t variables[kMaxPlanVariables];
  };
  static constexpr int kMaxDeferred = 48;
  struct State {
    Cursor cursor;
    std::int64_t values[kMaxPlanParameters];
    std::uint64_t bound[kMaxPlanParameters];
    std::uint64_t full;
    std::int64_t variables[kMaxPlanVariables];
    int checkedBits;
    int bitsRead;
    int deferredCount;
    Deferred deferred[kMaxDeferred];
  };
  friend struct MatchLookup;
  void CopyState(const State& from, State& to) const;

  bool Equal(double actual, double expected) const {
    const double diff = actual > expected ? actual - expected : expected - actual;
    return diff <= tolerance_.absoluteUs ||
           diff <= tolerance_.relative * (actual > expected ? actual : expected);
  }
  // Adds a duration the protocol sends. Neighbours of one sign add up to one
  // duration of the code; a space before the code's first mark is silence the
  // capture does not hold. Fails once the sum overshoots the code's duration,
  // or when a duration ends that the sum does not match.
  bool Emit(Cursor& c, double us, bool mark) {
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
  double PendingScore(const Cursor& c, bool markMayGrow, bool spaceMayGrow) const {
    const double actual = d_[c.i];
    if (Equal(actual, c.pend)) return std::fabs(actual - c.pend);
    const bool atMark = (c.i & 1) == 0;
    if (!(atMark ? markMayGrow : spaceMayGrow)) return -1;
    return (actual - c.pend) * 1e-6;
  }
  bool Walk(const PlanItems& items);
  bool MatchBits(const PlanItem& item);
  // Reads a run of bits. With ambiguous, marks each symbol that more than
  // one symbol would have fitted and counts the bits read before a failure.
  bool ReadRun(const PlanItem& item, const PlanBitspec& bitspec, int total, const BitRun* known,
               const BitRun* values, BitRun& run, BitRun* ambiguous = nullptr, int* read = nullptr);
  struct PairRead {
    int b;           // the bit reached
    bool fails;      // the read fails
    bool disagrees;  // bit b's pair is a symbol the known bits rule out
  };
  template <bool kKnown>
  PairRead ReadPairs(const PlanBitspec& bitspec, std::int8_t* symbols, int b, int end,
                     const BitRun* known, const BitRun* values, BitRun& run, BitRun* ambiguous,
                     int* read);
  int ChooseSymbol(const PlanBitspec& bitspec, int knownMask, int knownValue, bool markMayGrow,
                   bool spaceMayGrow, int* fitting = nullptr);
  // The symbols told so far of the sequence's pairs for the bit spec's signature.
  std::int8_t* PairSymbols(const PlanBitspec& bitspec);
  // The symbol the pair fits best, kAmbiguousPair added when another fits
  // too; -1 for none.
  std::int8_t ClassifyPair(const PlanBitspec& bitspec, int pair) const;
  void KnownBits(const PlanField& field, std::uint64_t& mask, std::uint64_t& value);
  bool BindField(int field, std::uint64_t sent);
  bool BindBits(int parameter, std::uint64_t bits, int shift, int width);
  bool Evaluate(int expr, std::int64_t& out, const std::int64_t* variables);
  bool ResolveDeferred(bool final);
  bool SolveRemaining();
  bool AtEnd() const;
  bool Finish(MatchResult& result);
  bool OutOfSteps() {
    if (*steps_ <= stepLimit_) return false;
    exhausted_ = true;
    return true;
  }

  const IrpProtocol* irp_ = nullptr;
  const DecodePlan* plan_ = nullptr;
  MatchTolerance tolerance_;
  MatchSignal signal_;
  const float* d_ = nullptr;
  int n_ = 0;
  std::uint64_t* steps_ = nullptr;
  std::uint64_t stepLimit_ = 0;
  bool exhausted_ = false;
  State s_;
  State saved_;
  // The runs of bits read with nothing known, for the rows that read the
  // same bit spec from the same place of the same sequence.
  struct RunMemo {
    std::uint32_t stamp = 0;
    std::int32_t signature = -1;
    std::int32_t i = 0;
    double pend = 0;
    std::int32_t bits = 0;
    bool nextMark = false;
    bool nextSpace = false;
    bool fits = false;
    int read = 0;  // bits read before the read failed (all when it fits)
    BitRun run;
    BitRun ambiguous;
    Cursor end;
    double sentUs = 0;
  };
  static constexpr int kRunMemos = 32;
  RunMemo memos_[kRunMemos];
  int walks_ = 0;
  int lastWalkStart_ = 0;
  // The symbol each pair of the sequence is, by pair signature (-1: none
  // fits, kUnclassified: not yet told), for the signatures used so far.
  static constexpr std::int8_t kUnclassified = -2;
  static constexpr std::int8_t kAmbiguousPair = 0x40;
  std::vector<std::int8_t> pairSymbols_;
  std::vector<std::uint32_t> signatureStamp_;
  std::uint32_t sequenceStamp_ = 0;
  int sequencePairs_ = 0;
};
