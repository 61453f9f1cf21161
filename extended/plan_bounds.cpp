#include "extended/plan_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "extended/plan_facts.h"

namespace {

// The lead-in's durations are followed at most this far.
constexpr std::int32_t kMaxLeadRuns = 128;
// The durations most protocols' lead-ins keep.
constexpr std::size_t kUsualLeadRuns = 8;

// Follows a list of items from the start of a sequence, as the matcher
// sends them, with each duration known only within a range: the durations
// of one sign added up, a space before the first mark left out (the
// capture does not hold it), the time since the frame's start kept for the
// extents. Stops at the first item whose durations depend on what was read.
class LeadRunWalk {
 public:
  LeadRunWalk(const IrpProtocol& irp, const DecodePlan& plan) : irp_(irp), plan_(plan) {
    runs_.reserve(kUsualLeadRuns);
  }

  std::vector<PlanRun> Runs(const PlanItems& items) {
    for (const PlanItem& item : items)
      if (count_ >= kMaxLeadRuns || !Step(item)) break;
    // What follows may add to the last duration: only its least is known.
    if (open_ && count_ < kMaxLeadRuns) {
      openMaxUs_ = std::numeric_limits<double>::infinity();
      openAnySymbol_ = false;
      Close();
    }
    return std::move(runs_);
  }

 private:
  void Send(double minUs, double maxUs, bool mark, bool anySymbol = false) {
    elapsedMinUs_ += minUs;
    elapsedMaxUs_ += maxUs;
    if (!open_ && !mark) return;
    if (open_ && openMark_ == mark) {
      openMinUs_ += minUs;
      openMaxUs_ += maxUs;
      openAnySymbol_ = false;
      return;
    }
    if (open_) Close();
    open_ = true;
    openMark_ = mark;
    openMinUs_ = minUs;
    openMaxUs_ = maxUs;
    openAnySymbol_ = anySymbol;
  }

  // Keeps the duration when it tells more than that it is a symbol's.
  void Close() {
    if (!openAnySymbol_) runs_.push_back({count_, openMinUs_, openMaxUs_});
    ++count_;
  }

  bool Step(const PlanItem& item) {
    switch (item.step) {
      case PlanStep::kOrigin:
        elapsedMinUs_ = 0;
        elapsedMaxUs_ = 0;
        return true;
      case PlanStep::kAssign:
        return true;
      case PlanStep::kFlash:
      case PlanStep::kGap:
        if (item.us < 0) return false;
        if (item.us > 0) Send(item.us, item.us, item.step == PlanStep::kFlash);
        return true;
      case PlanStep::kExtent: {
        // The space that fills the frame up to its length; the matcher
        // takes none that is not longer than nothing.
        const double longest = item.us - elapsedMinUs_;
        if (!(longest > 0)) return false;
        Send(std::max(item.us - elapsedMaxUs_, 0.0), longest, false);
        elapsedMinUs_ = 0;
        elapsedMaxUs_ = 0;
        return true;
      }
      case PlanStep::kBits:
        return Bits(item);
      case PlanStep::kVariableFlash:
      case PlanStep::kVariableGap:
        return false;
    }
    return false;
  }

  // Each chunk's symbol when its bits are fixed; otherwise, when every
  // symbol sends the same pattern, each duration within the range of the
  // symbols' durations at its place.
  bool Bits(const PlanItem& item) {
    const PlanBitspec& bitspec = plan_.bitspecs[static_cast<std::size_t>(item.bitspec)];
    if (!bitspec.constant) return false;
    std::vector<int>& symbols = symbols_;
    symbols.clear();
    ranges_.clear();
    if (!ChunkSymbols(irp_, plan_, item, symbols, true)) return false;
    const auto offset = [&](int symbol) {
      return static_cast<std::size_t>(bitspec.offsets[static_cast<std::size_t>(symbol)]);
    };
    const int symbolCount = static_cast<int>(bitspec.offsets.size()) - 1;
    const std::size_t length = offset(1) - offset(0);
    bool onePattern = length > 0;
    for (int k = 0; k < symbolCount && onePattern; ++k) {
      onePattern = offset(k + 1) - offset(k) == length;
      for (std::size_t d = 0; d < length && onePattern; ++d)
        onePattern = (bitspec.durations[offset(k) + d] > 0) == (bitspec.durations[d] > 0) &&
                     bitspec.durations[offset(k) + d] != 0;
    }
    for (int symbol : symbols) {
      if (count_ >= kMaxLeadRuns) return false;
      if (symbol >= 0) {
        for (std::size_t d = offset(symbol); d < offset(symbol + 1); ++d) {
          const double us = bitspec.durations[d];
          if (us != 0) Send(std::fabs(us), std::fabs(us), us > 0);
        }
        continue;
      }
      if (!onePattern) return false;
      if (ranges_.empty()) {
        // Each place's shortest and longest duration over the symbols.
        for (std::size_t d = 0; d < length; ++d) {
          double least = std::fabs(bitspec.durations[d]);
          double most = least;
          for (int k = 1; k < symbolCount; ++k) {
            const double us = std::fabs(bitspec.durations[offset(k) + d]);
            least = std::min(least, us);
            most = std::max(most, us);
          }
          ranges_.push_back({0, least, most});
        }
      }
      for (std::size_t d = 0; d < length; ++d)
        Send(ranges_[d].minUs, ranges_[d].maxUs, bitspec.durations[d] > 0, true);
    }
    return true;
  }

  const IrpProtocol& irp_;
  const DecodePlan& plan_;
  std::vector<PlanRun> runs_;
  std::vector<int> symbols_;
  std::vector<PlanRun> ranges_;  // of the symbols' durations at each place
  std::int32_t count_ = 0;       // durations closed so far
  bool open_ = false;
  bool openMark_ = true;
  bool openAnySymbol_ = false;
  double openMinUs_ = 0;
  double openMaxUs_ = 0;
  double elapsedMinUs_ = 0;
  double elapsedMaxUs_ = 0;
};

// The durations the first frame opens with: the intro's, or when the intro
// sends nothing, those the repeat and the ending (either may come first)
// both open with.
void FindLeadRuns(const IrpProtocol& irp, const DecodePlan& plan, std::vector<PlanRun>& runs) {
  if (plan.introSends) {
    runs = LeadRunWalk(irp, plan).Runs(plan.intro);
    return;
  }
  runs = LeadRunWalk(irp, plan).Runs(plan.repeat);
  if (plan.ending.empty()) return;
  const std::vector<PlanRun> ending = LeadRunWalk(irp, plan).Runs(plan.ending);
  std::vector<PlanRun> both;
  for (const PlanRun& run : runs)
    for (const PlanRun& other : ending)
      if (other.index == run.index)
        both.push_back(
            {run.index, std::min(run.minUs, other.minUs), std::max(run.maxUs, other.maxUs)});
  runs = std::move(both);
}

// The longest mark and space a plan can send, over every choice of symbols
// and every number of repeats: for each sign, the longest run of that sign
// that may be open at a point, and the longest closed so far. A step adds
// to the run of its sign, or opens one and closes the other's.
class LongestRuns {
 public:
  LongestRuns(const IrpProtocol& irp, const DecodePlan& plan) : irp_(irp), plan_(plan) {}

  // False for a plan of durations that depend on what was read.
  bool Find(double& markUs, double& spaceUs) {
    State state;
    if (!Walk(plan_.intro, state)) return false;
    const PlanItems& repeat = plan_.recurring ? plan_.intro : plan_.repeat;
    // Repeats until nothing grows; a run that still grows has no bound.
    for (int pass = 0; !repeat.empty(); ++pass) {
      State next = state;
      if (!Walk(repeat, next)) return false;
      next.Merge(state);
      if (next.Same(state)) break;
      if (pass == kMaxPasses) {
        for (int sign = 0; sign < 2; ++sign)
          if (next.longest[sign] != state.longest[sign] || next.open[sign] != state.open[sign])
            next.longest[sign] = kUnbounded;
        state = next;
        break;
      }
      state = next;
    }
    State ended = state;
    if (!plan_.ending.empty() && !Walk(plan_.ending, ended)) return false;
    state.Merge(ended);
    // A mark at the end is matched; a space there is the code's last.
    markUs = std::max(state.longest[kMark], state.open[kMark]);
    spaceUs = state.longest[kSpace];
    return true;
  }

 private:
  static constexpr int kSpace = 0;
  static constexpr int kMark = 1;
  static constexpr int kMaxPasses = 3;
  static constexpr double kNone = -1;
  static constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  struct State {
    double open[2] = {kNone, kNone};
    double longest[2] = {0, 0};
    void Send(int sign, double us) {
      const double grown = open[sign] >= 0 ? open[sign] + us : us;
      longest[1 - sign] = std::max(longest[1 - sign], open[1 - sign]);
      open[sign] = grown;
      open[1 - sign] = kNone;
    }
    void Merge(const State& other) {
      for (int sign = 0; sign < 2; ++sign) {
        open[sign] = std::max(open[sign], other.open[sign]);
        longest[sign] = std::max(longest[sign], other.longest[sign]);
      }
    }
    bool Same(const State& other) const {
      return open[0] == other.open[0] && open[1] == other.open[1] &&
             longest[0] == other.longest[0] && longest[1] == other.longest[1];
    }
  };

  bool Walk(const PlanItems& items, State& state) {
    for (const PlanItem& item : items) {
      switch (item.step) {
        case PlanStep::kOrigin:
        case PlanStep::kAssign:
          break;
        case PlanStep::kFlash:
        case PlanStep::kGap:
        case PlanStep::kExtent:
          // An extent's space is at most the frame's length.
          if (item.us < 0) return false;
          if (item.us > 0) state.Send(item.step == PlanStep::kFlash ? kMark : kSpace, item.us);
          break;
        case PlanStep::kBits:
          if (!Bits(item, state)) return false;
          break;
        case PlanStep::kVariableFlash:
        case PlanStep::kVariableGap:
          return false;
      }
    }
    return true;
  }

  // Each chunk's symbol when its bits are fixed, else any of them.
  bool Bits(const PlanItem& item, State& state) {
    const PlanBitspec& bitspec = plan_.bitspecs[static_cast<std::size_t>(item.bitspec)];
    if (!bitspec.constant) return false;
    symbols_.clear();
    if (!ChunkSymbols(irp_, plan_, item, symbols_, true)) return false;
    const int symbolCount = static_cast<int>(bitspec.offsets.size()) - 1;
    bool settled = false;  // any symbol again leaves the state as it is
    for (const int fixed : symbols_) {
      if (fixed < 0 && settled) continue;
      State chosen;
      bool first = true;
      for (int symbol = 0; symbol < symbolCount; ++symbol) {
        if (fixed >= 0 && symbol != fixed) continue;
        State next = state;
        for (auto d = static_cast<std::size_t>(bitspec.offsets[static_cast<std::size_t>(symbol)]);
             d < static_cast<std::size_t>(bitspec.offsets[static_cast<std::size_t>(symbol) + 1]);
             ++d)
          if (bitspec.durations[d] != 0)
            next.Send(bitspec.durations[d] > 0 ? kMark : kSpace, std::fabs(bitspec.durations[d]));
        if (first) {
          chosen = next;
        } else {
          chosen.Merge(next);
        }
        first = false;
      }
      settled = fixed < 0 && chosen.Same(state);
      state = chosen;
    }
    return true;
  }

  const IrpProtocol& irp_;
  const DecodePlan& plan_;
  std::vector<int> symbols_;
};

}  // namespace

void FindPlanBounds(const IrpProtocol& irp, const DecodePlan& plan, PlanBounds& bounds) {
  FindLeadRuns(irp, plan, bounds.leadRuns);
  bounds.longestMarkUs = 0;
  bounds.longestSpaceUs = 0;
  if (!LongestRuns(irp, plan).Find(bounds.longestMarkUs, bounds.longestSpaceUs)) {
    bounds.longestMarkUs = std::numeric_limits<double>::infinity();
    bounds.longestSpaceUs = std::numeric_limits<double>::infinity();
  }
}
