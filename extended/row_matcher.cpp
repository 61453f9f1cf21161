#include "extended/row_matcher.h"

#include <algorithm>
#include <cmath>

#include "extended/irp_evaluate.h"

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
      allHold =
          Evaluate(field.expr, value, later.variables) &&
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
  result.repeatSeen =
      walks_ >= (firstFrameIsRepeat ? 2 : 1) ||
      (signal_.hasRepeatPart && walks_ >= 1 && lastWalkStart_ >= signal_.repeatStart);
  return true;
}

// Copies what of a match's state is in use: the plan's parameters and the
// checks put off so far (a whole state is large, and a protocol with an
// ending has its state kept at every frame).
void RowMatcher::CopyState(const State& from, State& to) const {
  to.cursor = from.cursor;
  const std::size_t parameters = plan_->parameters.size();
  std::copy_n(from.values, parameters, to.values);
  std::copy_n(from.bound, parameters, to.bound);
  to.full = from.full;
  std::copy_n(from.variables, kMaxPlanVariables, to.variables);
  to.checkedBits = from.checkedBits;
  to.bitsRead = from.bitsRead;
  to.deferredCount = from.deferredCount;
  std::copy_n(from.deferred, from.deferredCount, to.deferred);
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
      CopyState(s_, saved_);
      if (Walk(plan.ending) && AtEnd() && Finish(result)) return true;
      if (exhausted_) return false;
      CopyState(saved_, s_);
    }
    if (repeat.empty() || s_.cursor.i >= n_ - 1) return false;
    const Cursor& c = s_.cursor;
    lastWalkStart_ = c.pend == 0 ? c.i : (c.i & 1) == 1 ? c.i + 1 : c.i;
    if (!Walk(repeat)) return false;
    ++walks_;
  }
}
