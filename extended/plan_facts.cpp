#include "extended/plan_facts.h"

#include <algorithm>
#include <vector>

#include "extended/irp_evaluate.h"

namespace {

// Parameters of one value are taken as fixed bits for fields that lie
// within this many of their low bits.
constexpr int kMaxOneValuedBits = 63;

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

}  // namespace

bool ChunkSymbols(const IrpProtocol& irp, const DecodePlan& plan, const PlanItem& item,
                  std::vector<int>& symbols, bool oneValued) {
  const PlanBitspec& bitspec = plan.bitspecs[static_cast<std::size_t>(item.bitspec)];
  const int chunk = bitspec.chunkBits;
  int bits = 0;
  for (int f = item.first; f < item.first + item.count; ++f)
    bits += plan.fields[static_cast<std::size_t>(f)].width;
  symbols.reserve(symbols.size() + static_cast<std::size_t>(bits / chunk));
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

namespace {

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
  FindShapes(plan);
}
