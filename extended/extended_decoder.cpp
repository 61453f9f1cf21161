#include "extended/extended_decoder.h"

#include <algorithm>
#include <cmath>

#include "extended/irp_evaluate.h"

namespace {

// The values of a match's parameters (those read from the code) and the
// definitions made of them, for defaults and preference conditions.
struct ResultLookup {
  const IrpProtocol& irp;
  const DecodePlan& plan;
  const MatchResult& result;
  bool operator()(int symbol, std::int64_t& out, int depth) {
    const auto s = static_cast<std::size_t>(symbol);
    if (plan.kinds[s] == SymbolKind::kParameter) {
      const auto p = static_cast<std::size_t>(plan.slot[s]);
      if (result.bound[p] == 0) return false;
      out = result.values[p];
      return true;
    }
    if (plan.kinds[s] == SymbolKind::kDefinition)
      return EvaluateIrp(irp.nodes, plan.definition[s], *this, out, depth);
    return false;
  }
};

bool SameAsDefault(const ExtendedProtocol& protocol, const MatchResult& result, int parameter) {
  const int expression = protocol.plan.parameters[static_cast<std::size_t>(parameter)].defaultValue;
  if (expression == kNoNode) return false;
  ResultLookup lookup{protocol.irp, protocol.plan, result};
  std::int64_t value = 0;
  return EvaluateIrp(protocol.irp.nodes, expression, lookup, value) &&
         value == result.values[static_cast<std::size_t>(parameter)];
}

}  // namespace

// What rules a row out before it is matched: the carrier, the number of
// durations (for rows that send a fixed number), the lead-in mark.
bool ExtendedDecoder::Tries(const ExtendedProtocol& protocol, const ExtendedSignal& signal,
                            int count) const {
  if (!protocol.AcceptsCarrier(signal.carrierKHz) || !CountFits(protocol.plan, count)) return false;
  if (!protocol.plan.leadMarkKnown) return true;
  // The first mark of the code is the protocol's lead-in mark.
  const double actual = signal.durations[0];
  const double expected = protocol.plan.leadMarkUs;
  const double diff = std::fabs(actual - expected);
  return diff <= protocol.absoluteToleranceUs ||
         diff <= protocol.relativeTolerance * std::max(actual, expected);
}

bool ExtendedDecoder::Holds(const Match& match, int condition) const {
  if (condition == kNoNode) return true;
  const ExtendedProtocol& protocol = table_.Rows()[static_cast<std::size_t>(match.row)];
  ResultLookup lookup{protocol.irp, protocol.plan, match.result};
  std::int64_t value = 0;
  return EvaluateIrp(protocol.irp.nodes, condition, lookup, value) && value != 0;
}

// A match drops the matches of every row it prefers over (when the
// preference's condition holds for its parameters), and of the rows those
// prefer over in turn.
void ExtendedDecoder::Prune() {
  const auto& rows = table_.Rows();
  for (const Match& preferring : matches_) {
    const ExtendedProtocol& protocol = rows[static_cast<std::size_t>(preferring.row)];
    auto drop = [&](std::int32_t row) {
      for (Match& other : matches_)
        if (other.row == row && &other != &preferring) other.dropped = true;
    };
    for (std::int32_t row : protocol.dropsAlways) drop(row);
    for (const ExtendedPreference& preference : protocol.prefers) {
      if (preference.row < 0 || preference.condition == kNoNode ||
          !Holds(preferring, preference.condition))
        continue;
      drop(preference.row);
      for (std::int32_t row : rows[static_cast<std::size_t>(preference.row)].dropsAlways) drop(row);
    }
  }
}

ExtendedDecode ExtendedDecoder::DecodeOf(const Match& match, double carrierKHz) const {
  const ExtendedProtocol& protocol = table_.Rows()[static_cast<std::size_t>(match.row)];
  const MatchResult& result = match.result;
  ExtendedDecode decode;
  decode.protocol = match.row;
  decode.name = protocol.name.c_str();
  auto field = [&](int parameter, std::int64_t& value, bool& isDefault) {
    if (parameter < 0 || result.bound[static_cast<std::size_t>(parameter)] == 0) return;
    value = result.values[static_cast<std::size_t>(parameter)];
    isDefault = SameAsDefault(protocol, result, parameter);
  };
  field(protocol.device, decode.device, decode.deviceIsDefault);
  field(protocol.subdevice, decode.subdevice, decode.subdeviceIsDefault);
  field(protocol.function, decode.function, decode.functionIsDefault);
  const auto& parameters = protocol.plan.parameters;
  for (std::size_t p = 0; p < parameters.size(); ++p) {
    const int index = static_cast<int>(p);
    if (index == protocol.device || index == protocol.subdevice || index == protocol.function ||
        result.bound[p] == 0 || decode.parameterCount == kMaxExtendedParameters)
      continue;
    ExtendedParameter& parameter = decode.parameters[decode.parameterCount++];
    parameter.name = protocol.irp.symbols[static_cast<std::size_t>(parameters[p].symbol)].c_str();
    parameter.value = result.values[p];
    parameter.isDefault = SameAsDefault(protocol, result, index);
  }
  decode.checkedBits = result.checkedBits;
  decode.carrierOffHz =
      protocol.irp.carrierHz > 0 && carrierKHz > 0 ? std::fabs(carrierKHz * 1000 - protocol.irp.carrierHz)
                                                  : 0;
  decode.frames = result.frames;
  decode.repeatSeen = result.repeatSeen;
  return decode;
}

bool ExtendedDecoder::MatchRows(const ExtendedSignal& signal, const MatchSignal& sequence,
                                std::uint64_t& steps, std::uint64_t limit) {
  matches_.clear();
  matcher_.NewSequence(table_.Signatures(), sequence.count);
  const auto& rows = table_.Rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ExtendedProtocol& protocol = rows[r];
    ++steps;
    if (!Tries(protocol, signal, sequence.count)) continue;
    const MatchTolerance tolerance{protocol.relativeTolerance, protocol.absoluteToleranceUs,
                                   protocol.minimumLeadOutUs};
    Match match{static_cast<std::int32_t>(r), {}, false};
    if (matcher_.Match(protocol.irp, protocol.plan, tolerance, sequence, steps, limit,
                       match.result) &&
        (!protocol.rejectRepeatless || match.result.repeatSeen))
      matches_.push_back(match);
    if (matcher_.Exhausted() || steps > limit) return false;
  }
  return true;
}

ExtendedOutcome ExtendedDecoder::Decode(const ExtendedSignal& signal, ExtendedWorkBudget& budget,
                                        std::vector<ExtendedDecode>& decodes, bool allMatches) {
  if (budget.Spent()) return ExtendedOutcome::kFileStepsSpent;
  const int once = 2 * signal.oncePairs;
  const int repeat = 2 * signal.repeatPairs;
  if (once + repeat < 2 || signal.durations == nullptr) return ExtendedOutcome::kComplete;
  std::uint64_t steps = budget.used_;
  const std::uint64_t limit = std::min(budget.fileSteps_, steps + budget.codeSteps_);
  MatchSignal sequence;
  sequence.durations = signal.durations;
  sequence.count = once + repeat;
  sequence.repeatStart = once;
  sequence.hasRepeatPart = repeat > 0;
  bool complete = true;
  bool twice = false;
  // A code of a repeat part alone is sent as a held key sends it; a code
  // with a once part holds the press as captured.
  if (repeat > 0 && once == 0) {
    twice_.assign(signal.durations, signal.durations + once + repeat);
    twice_.insert(twice_.end(), signal.durations + once, signal.durations + once + repeat);
    MatchSignal held = sequence;
    held.durations = twice_.data();
    held.count = once + 2 * repeat;
    complete = MatchRows(signal, held, steps, limit);
    twice = !matches_.empty();
  }
  if (complete && !twice) complete = MatchRows(signal, sequence, steps, limit);
  budget.used_ = std::min(steps, budget.fileSteps_);
  if (!allMatches) Prune();
  found_.clear();
  for (const Match& match : matches_) {
    if (match.dropped) continue;
    found_.push_back(DecodeOf(match, signal.carrierKHz));
    found_.back().repeatSentTwice = twice;
  }
  if (!allMatches) {
    // Most specific first: more bits that held a check, then the carrier
    // nearest the protocol's, then the table's order.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const ExtendedDecode& a, const ExtendedDecode& b) {
                       if (a.checkedBits != b.checkedBits) return a.checkedBits > b.checkedBits;
                       return a.carrierOffHz < b.carrierOffHz;
                     });
  }
  decodes.insert(decodes.end(), found_.begin(), found_.end());
  if (complete) return ExtendedOutcome::kComplete;
  return steps >= budget.fileSteps_ ? ExtendedOutcome::kFileStepsSpent
                                    : ExtendedOutcome::kCodeStepsSpent;
}

ExtendedOutcome ExtendedDecoder::Decode(const ProntoCode& code, ExtendedWorkBudget& budget,
                                        std::vector<ExtendedDecode>& decodes, bool allMatches) {
  if (!code.Learned()) return ExtendedOutcome::kComplete;
  code.Durations(durations_);
  return Decode({durations_.data(), code.CarrierKHz(), code.oncePairs, code.repeatPairs}, budget,
                decodes, allMatches);
}
