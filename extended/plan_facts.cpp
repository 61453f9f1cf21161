#include "extended/plan_facts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "extended/irp_evaluate.h"

namespace {

// Parameters of one value are taken as fixed bits for fields that lie
// within this many of their low bits.
constexpr int kMaxOneValuedBits = 63;
// The lead-in's durations are followed at most this far.
constexpr std::int32_t kMaxLeadRuns = 128;
// The durations most protocols' lead-ins keep.
constexpr std::size_t kUsualLeadRuns = 8;

// Parts sent one after the other: a part that opens with the sign the one
// before ends with merges with it.
struct SentRuns {
  int runs = 0;
  bool firstMark = false;
  bool lastMark = false;
  void Add(const RunShape& shape) {
    if (shape.runs == 0) return;
    if (runs == 0) firstMark = shape.firstMark;
    runs += shape.runs - (runs > 0 && lastMark == shape.firstMark ? 1 : 0);
    lastMark = shape.lastMark;
  }
  // A space before everything is not in a code; after a last mark the
  // code's last space follows.
  int Durations() const { return runs - (firstMark ? 0 : 1) + (lastMark ? 1 : 0); }
};

// The counts of durations a plan of fixed shape can send: countWithout
// with no copy of the repeat (-1: none), countFirst with one, and every
// further copy countStep more.
void FindCounts(DecodePlan& plan) {
  if (!plan.fixedShape) return;
  const RunShape& repeat = plan.recurring ? plan.introShape : plan.repeatShape;
  SentRuns before;
  if (!plan.recurring) {
    before.Add(plan.introShape);
    SentRuns none = before;
    none.Add(plan.endingShape);
    if (none.runs > 0) plan.countWithout = none.Durations();
  }
  if (repeat.runs == 0) return;
  SentRuns one = before;
  one.Add(repeat);
  one.Add(plan.endingShape);
  plan.countFirst = one.Durations();
  plan.countStep = repeat.runs - (repeat.lastMark == repeat.firstMark ? 1 : 0);
}

// The bits a field sends whatever the code, or false. With oneValued, the
// bits of a parameter whose range holds one value count too: a match with
// other bits fails on the range.
bool FixedBits(const DecodePlan& plan, const PlanField& field, bool oneValued,
               std::uint64_t& sent) {
  if (field.binding == FieldBinding::kConstant) {
    sent = field.sentConstant;
    return true;
  }
  if (!oneValued || field.binding != FieldBinding::kParameter ||
      field.shift + field.width > kMaxOneValuedBits)
    return false;
  const PlanParameter& parameter = plan.parameters[static_cast<std::size_t>(field.parameter)];
  if (parameter.min != parameter.max || parameter.min < 0) return false;
  sent = static_cast<std::uint64_t>(
      BitFieldValue(parameter.min, field.width, field.shift, field.complemented, false));
  return true;
}

// The symbol of each chunk of a run of bits when its bits are all fixed,
// else -1; false when the fields do not fill whole chunks.
bool ChunkSymbols(const IrpProtocol& irp, const DecodePlan& plan, const PlanItem& item,
                  std::vector<int>& symbols, bool oneValued = false) {
  const PlanBitspec& bitspec = plan.bitspecs[static_cast<std::size_t>(item.bitspec)];
  const int chunk = bitspec.chunkBits;
  int symbol = 0;  // -1 once a bit of the chunk is not fixed
  int filled = 0;  // bits of the chunk so far, in the order sent
  for (int f = item.first; f < item.first + item.count; ++f) {
    const PlanField& field = plan.fields[static_cast<std::size_t>(f)];
    const bool highFirst = irp.msbFirst != field.reversed;
    std::uint64_t sent = 0;
    const bool fixed = FixedBits(plan, field, oneValued, sent);
    for (int k = 0; k < field.width; ++k) {
      const int bit = highFirst ? field.width - 1 - k : k;
      if (!fixed) {
        symbol = -1;
      } else if (symbol >= 0) {
        symbol |= static_cast<int>(sent >> bit & 1) << (irp.msbFirst ? chunk - 1 - filled : filled);
      }
      if (++filled < chunk) continue;
      symbols.push_back(symbol);
      symbol = 0;
      filled = 0;
    }
  }
  return filled == 0;
}

// The shortest and the longest first mark: the marks a frame opens with,
// added up until a space surely comes, over every symbol the bits may be
// (just the one for bits of a constant). Unknown for a frame that may open
// with a space or whose first mark may run on past its items.
void FindFirstMark(const IrpProtocol& irp, DecodePlan& plan, const PlanItems& items) {
  double runMin = 0;
  double runMax = 0;
  bool started = false;
  double endMin = 0;
  double endMax = 0;
  bool ended = false;
  auto end = [&](double low, double high) {
    endMin = ended ? std::min(endMin, low) : low;
    endMax = ended ? std::max(endMax, high) : high;
    ended = true;
  };
  for (const PlanItem& item : items) {
    switch (item.step) {
      case PlanStep::kOrigin:
      case PlanStep::kAssign:
        continue;
      case PlanStep::kFlash:
        runMin += item.us;
        runMax += item.us;
        started = true;
        continue;
      case PlanStep::kGap:
      case PlanStep::kExtent:
        if (!started) return;
        end(runMin, runMax);
        break;
      case PlanStep::kVariableFlash:
      case PlanStep::kVariableGap:
        return;
      case PlanStep::kBits: {
        const PlanBitspec& bitspec = plan.bitspecs[static_cast<std::size_t>(item.bitspec)];
        if (!bitspec.constant) return;
        // The symbols of each chunk, one by one while the run goes on.
        std::vector<int> fixed;
        if (!ChunkSymbols(irp, plan, item, fixed)) return;
        const int symbolCount = static_cast<int>(bitspec.offsets.size()) - 1;
        bool goesOn = true;
        for (std::size_t chunk = 0; chunk < fixed.size() && goesOn; ++chunk) {
          double onMin = 0;
          double onMax = 0;
          bool on = false;
          for (int symbol = 0; symbol < symbolCount; ++symbol) {
            if (fixed[chunk] >= 0 && fixed[chunk] != symbol) continue;
            const auto from =
                static_cast<std::size_t>(bitspec.offsets[static_cast<std::size_t>(symbol)]);
            const auto to =
                static_cast<std::size_t>(bitspec.offsets[static_cast<std::size_t>(symbol) + 1]);
            if (from == to) continue;
            const double lead = bitspec.durations[from] > 0 ? bitspec.durations[from] : 0;
            if (lead == 0 && !started) return;  // a space before the first mark
            if (to - from == 1 && lead > 0) {
              // A symbol of one mark: the run goes on.
              onMin = on ? std::min(onMin, runMin + lead) : runMin + lead;
              onMax = on ? std::max(onMax, runMax + lead) : runMax + lead;
              on = true;
            } else {
              end(runMin + lead, runMax + lead);
            }
          }
          if (!on) goesOn = false;
          runMin = onMin;
          runMax = onMax;
          started = started || on;
        }
        if (!goesOn) break;
        continue;
      }
    }
    break;
  }
  if (!ended) return;
  plan.firstMarkKnown = true;
  plan.firstMarkMinUs = endMin;
  plan.firstMarkMaxUs = endMax;
}

// The first mark: the intro's, or when the intro sends nothing, that of
// the repeat or of the ending (either may come first).
void FindLeadIn(const IrpProtocol& irp, DecodePlan& plan) {
  FindFirstMark(irp, plan, plan.introSends ? plan.intro : plan.repeat);
  if (plan.introSends || plan.ending.empty() || !plan.firstMarkKnown) return;
  const double least = plan.firstMarkMinUs;
  const double most = plan.firstMarkMaxUs;
  plan.firstMarkKnown = false;
  FindFirstMark(irp, plan, plan.ending);
  plan.firstMarkMinUs = std::min(plan.firstMarkMinUs, least);
  plan.firstMarkMaxUs = std::max(plan.firstMarkMaxUs, most);
}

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
      for (std::size_t d = 0; d < length; ++d) {
        double least = std::fabs(bitspec.durations[d]);
        double most = least;
        for (int k = 1; k < symbolCount; ++k) {
          const double us = std::fabs(bitspec.durations[offset(k) + d]);
          least = std::min(least, us);
          most = std::max(most, us);
        }
        Send(least, most, bitspec.durations[d] > 0, true);
      }
    }
    return true;
  }

  const IrpProtocol& irp_;
  const DecodePlan& plan_;
  std::vector<PlanRun> runs_;
  std::vector<int> symbols_;
  std::int32_t count_ = 0;  // durations closed so far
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
void FindLeadRuns(const IrpProtocol& irp, DecodePlan& plan) {
  if (plan.introSends) {
    plan.leadRuns = LeadRunWalk(irp, plan).Runs(plan.intro);
    return;
  }
  plan.leadRuns = LeadRunWalk(irp, plan).Runs(plan.repeat);
  if (plan.ending.empty()) return;
  const std::vector<PlanRun> ending = LeadRunWalk(irp, plan).Runs(plan.ending);
  std::vector<PlanRun> both;
  for (const PlanRun& run : plan.leadRuns)
    for (const PlanRun& other : ending)
      if (other.index == run.index)
        both.push_back(
            {run.index, std::min(run.minUs, other.minUs), std::max(run.maxUs, other.maxUs)});
  plan.leadRuns = std::move(both);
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
      open[sign] = open[1 - sign] >= 0 ? std::max(grown, us) : grown;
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
    for (const int fixed : symbols_) {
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
      state = chosen;
    }
    return true;
  }

  const IrpProtocol& irp_;
  const DecodePlan& plan_;
  std::vector<int> symbols_;
};

bool ShapeOf(const DecodePlan& plan, const PlanItems& items, RunShape& shape) {
  shape = RunShape{};
  auto push = [&shape](bool mark) {
    if (shape.runs == 0) shape.firstMark = mark;
    if (shape.runs == 0 || shape.lastMark != mark) ++shape.runs;
    shape.lastMark = mark;
  };
  for (const PlanItem& item : items) {
    switch (item.step) {
      case PlanStep::kFlash:
      case PlanStep::kVariableFlash:
        push(true);
        break;
      case PlanStep::kGap:
      case PlanStep::kVariableGap:
      case PlanStep::kExtent:
        push(false);
        break;
      case PlanStep::kBits: {
        const PlanBitspec& bitspec = plan.bitspecs[static_cast<std::size_t>(item.bitspec)];
        if (!bitspec.constant) return false;
        // Every symbol must send the same pattern as the first.
        const auto begin = static_cast<std::size_t>(bitspec.offsets[0]);
        const auto end = static_cast<std::size_t>(bitspec.offsets[1]);
        for (std::size_t k = 1; k + 1 < bitspec.offsets.size(); ++k) {
          const auto from = static_cast<std::size_t>(bitspec.offsets[k]);
          if (static_cast<std::size_t>(bitspec.offsets[k + 1]) - from != end - begin) return false;
          for (std::size_t d = 0; d < end - begin; ++d)
            if ((bitspec.durations[from + d] > 0) != (bitspec.durations[begin + d] > 0))
              return false;
        }
        int bits = 0;
        for (int f = item.first; f < item.first + item.count; ++f)
          bits += plan.fields[static_cast<std::size_t>(f)].width;
        for (int chunk = 0; chunk < bits / bitspec.chunkBits; ++chunk)
          for (std::size_t d = begin; d < end; ++d) push(bitspec.durations[d] > 0);
        break;
      }
      case PlanStep::kOrigin:
      case PlanStep::kAssign:
        break;
    }
  }
  return true;
}

// What may follow each run of bits: the next item's first sign, or either
// at the end of a list (another part, or the code's last space, follows).
void FindFollowers(DecodePlan& plan, PlanItems& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].step != PlanStep::kBits) continue;
    bool mark = true;
    bool space = true;
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const PlanItem& next = items[j];
      if (next.step == PlanStep::kOrigin || next.step == PlanStep::kAssign) continue;
      mark = next.step == PlanStep::kFlash || next.step == PlanStep::kVariableFlash;
      space = next.step == PlanStep::kGap || next.step == PlanStep::kVariableGap ||
              next.step == PlanStep::kExtent;
      if (next.step == PlanStep::kBits) {
        const PlanBitspec& bitspec = plan.bitspecs[static_cast<std::size_t>(next.bitspec)];
        mark = bitspec.opensWithMark;
        space = bitspec.opensWithSpace;
      }
      break;
    }
    items[i].nextMark = mark;
    items[i].nextSpace = space;
  }
}

void FindShapes(DecodePlan& plan) {
  plan.fixedShape = ShapeOf(plan, plan.intro, plan.introShape) &&
                    ShapeOf(plan, plan.repeat, plan.repeatShape) &&
                    ShapeOf(plan, plan.ending, plan.endingShape);
  FindCounts(plan);
  FindFollowers(plan, plan.intro);
  FindFollowers(plan, plan.repeat);
  FindFollowers(plan, plan.ending);
  for (PlanBitspec& bitspec : plan.bitspecs)
    for (PlanItems& items : bitspec.symbolItems) FindFollowers(plan, items);
}

}  // namespace

void FindPlanFacts(const IrpProtocol& irp, DecodePlan& plan) {
  FindLeadIn(irp, plan);
  FindLeadRuns(irp, plan);
  if (!LongestRuns(irp, plan).Find(plan.longestMarkUs, plan.longestSpaceUs)) {
    plan.longestMarkUs = std::numeric_limits<double>::infinity();
    plan.longestSpaceUs = std::numeric_limits<double>::infinity();
  }
  FindShapes(plan);
}
