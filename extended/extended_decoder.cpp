#include "extended/extended_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "extended/irp_evaluate.h"
#include "extended/plan_bounds.h"

namespace {

// Durations off from a protocol's by at most this much on average fit it
// closely; a capture's own errors stay well under it.
constexpr double kCloseFit = 0.1;
// The prefilter's bounds are this much wider than the tolerances make them.
constexpr double kBoundRoundingUs = 0.01;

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

// The durations equal to one of low..high: within the absolute tolerance
// or the relative one of the longer, widened by a rounding's worth so that
// no sum the matcher adds up in another order falls out.
double LowUs(const ExtendedProtocol& protocol, double us) {
  return std::min(us - protocol.absoluteToleranceUs, us * (1 - protocol.relativeTolerance)) -
         kBoundRoundingUs;
}
double HighUs(const ExtendedProtocol& protocol, double us) {
  return std::max(us + protocol.absoluteToleranceUs, us / (1 - protocol.relativeTolerance)) +
         kBoundRoundingUs;
}

}  // namespace

ExtendedDecoder::ExtendedDecoder(const ExtendedProtocolTable& table, RowPrefilter prefilter)
    : table_(table), prefilter_(prefilter) {
  filters_.reserve(table.Rows().size());
  for (const ExtendedProtocol& protocol : table.Rows()) {
    RowFilter filter;
    filter.carrier = AcceptedCarriers(protocol);
    filter.firstMarkKnown = protocol.plan.firstMarkKnown;
    filter.firstMarkLowUs = LowUs(protocol, protocol.plan.firstMarkMinUs);
    filter.firstMarkHighUs = HighUs(protocol, protocol.plan.firstMarkMaxUs);
    filters_.push_back(filter);
  }
  // Each bucket's lowest first mark; the last bucket's highest at the end.
  double edges[kLeadBuckets + 1];
  for (int bucket = 0; bucket <= kLeadBuckets; ++bucket)
    edges[bucket] =
        kLeadBucketFloorUs * std::exp2(static_cast<double>(bucket) / kLeadBucketsPerOctave);
  // A row is in the buckets from the first whose range it reaches up into
  // (the first bucket: any first mark below it) to the last it reaches down
  // into (the last bucket: any above it); a row whose first mark is not
  // known is in every bucket.
  std::vector<std::pair<int, int>> spans(filters_.size(), {0, kLeadBuckets - 1});
  std::vector<std::size_t> sizes(kLeadBuckets, 0);
  for (std::size_t r = 0; r < filters_.size(); ++r) {
    const RowFilter& filter = filters_[r];
    auto& [from, to] = spans[r];
    if (filter.firstMarkKnown) {
      while (to > 0 && !(filter.firstMarkHighUs >= edges[to])) --to;
      while (from < kLeadBuckets - 1 && !(filter.firstMarkLowUs < edges[from + 1])) ++from;
    }
    for (int bucket = from; bucket <= to; ++bucket) ++sizes[static_cast<std::size_t>(bucket)];
  }
  rowsByLead_.resize(kLeadBuckets);
  for (int bucket = 0; bucket < kLeadBuckets; ++bucket)
    rowsByLead_[static_cast<std::size_t>(bucket)].reserve(sizes[static_cast<std::size_t>(bucket)]);
  for (std::size_t r = 0; r < filters_.size(); ++r)
    for (int bucket = spans[r].first; bucket <= spans[r].second; ++bucket)
      rowsByLead_[static_cast<std::size_t>(bucket)].push_back(static_cast<std::int32_t>(r));
}

// The bounds of the row's plan, as floats (the code's durations' type)
// rounded outwards.
void ExtendedDecoder::Bound(std::size_t row) {
  const ExtendedProtocol& protocol = table_.Rows()[row];
  RowFilter& filter = filters_[row];
  PlanBounds bounds;
  FindPlanBounds(protocol.irp, protocol.plan, bounds);
  constexpr float kInfinite = std::numeric_limits<float>::infinity();
  filter.leadFirst = static_cast<std::int32_t>(leadBounds_.size());
  for (const PlanRun& run : bounds.leadRuns) {
    const auto lowUs = static_cast<float>(LowUs(protocol, run.minUs));
    const auto highUs = static_cast<float>(HighUs(protocol, run.maxUs));
    leadBounds_.push_back(
        {run.index, std::nextafter(lowUs, -kInfinite), std::nextafter(highUs, kInfinite)});
  }
  filter.leadCount = static_cast<std::int32_t>(leadBounds_.size()) - filter.leadFirst;
  filter.longestMarkUs =
      std::nextafter(static_cast<float>(HighUs(protocol, bounds.longestMarkUs)), kInfinite);
  filter.longestSpaceUs =
      std::nextafter(static_cast<float>(HighUs(protocol, bounds.longestSpaceUs)), kInfinite);
  filter.bounded = true;
}

int ExtendedDecoder::LeadBucket(double firstMarkUs) {
  if (!(firstMarkUs > kLeadBucketFloorUs)) return 0;
  const int bucket =
      static_cast<int>(std::log2(firstMarkUs / kLeadBucketFloorUs) * kLeadBucketsPerOctave);
  return bucket < kLeadBuckets ? bucket : kLeadBuckets - 1;
}

// What rules a row out before it is matched: the carrier; then, with the
// prefilter, the number of durations (for rows that send a fixed number),
// the first mark, the longest mark and space, and the durations the row's
// codes open with (every duration of the sequence but its last is matched,
// the last may run on). The first two are told once for the codes of a
// candidate set.
const ExtendedDecoder::CandidateSet& ExtendedDecoder::CandidatesOf(int bucket, float carrierKHz,
                                                                   int count) {
  std::uint32_t carrierBits = 0;
  std::memcpy(&carrierBits, &carrierKHz, sizeof carrierBits);
  const std::uint32_t hash = (carrierBits * 0x9E3779B1u) ^
                             (static_cast<std::uint32_t>(count) * 0x85EBCA77u) ^
                             static_cast<std::uint32_t>(bucket);
  CandidateSet& set = candidateSets_[hash >> (32 - kCandidateSetBits)];
  if (set.filled && set.bucket == bucket && set.count == count && set.carrierBits == carrierBits)
    return set;
  const auto& rows = table_.Rows();
  const std::vector<std::int32_t>& listed = rowsByLead_[static_cast<std::size_t>(bucket)];
  set.rows.clear();
  for (std::size_t place = 0; place < listed.size(); ++place) {
    const auto r = static_cast<std::size_t>(listed[place]);
    if (Accepts(filters_[r].carrier, rows[r], carrierKHz) && CountFits(rows[r].plan, count))
      set.rows.push_back({listed[place], static_cast<std::int32_t>(place)});
  }
  set.filled = true;
  set.bucket = bucket;
  set.count = count;
  set.carrierBits = carrierBits;
  set.listed = static_cast<std::int32_t>(listed.size());
  return set;
}

bool ExtendedDecoder::Opens(std::size_t row, const MatchSignal& sequence, const Longest& longest) {
  const RowFilter& filter = filters_[row];
  const float* durations = sequence.durations;
  if (filter.firstMarkKnown &&
      (durations[0] < filter.firstMarkLowUs || durations[0] > filter.firstMarkHighUs))
    return false;
  if (!filter.bounded) Bound(row);
  if (longest.markUs > filter.longestMarkUs || longest.spaceUs > filter.longestSpaceUs)
    return false;
  const LeadBound* bound = leadBounds_.data() + filter.leadFirst;
  for (const LeadBound* end = bound + filter.leadCount; bound != end; ++bound) {
    if (bound->index >= sequence.count - 1) break;
    const float us = durations[bound->index];
    if (us < bound->lowUs || us > bound->highUs) return false;
  }
  return true;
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
  Match* const found = matches_.data();
  for (const Match* preferring = found; preferring != found + matchCount_; ++preferring) {
    const ExtendedProtocol& protocol = rows[static_cast<std::size_t>(preferring->row)];
    auto drop = [&](std::int32_t row) {
      for (Match* other = found; other != found + matchCount_; ++other)
        if (other->row == row && other != preferring) other->dropped = true;
    };
    for (std::int32_t row : protocol.dropsAlways) drop(row);
    for (const ExtendedPreference& preference : protocol.prefers) {
      if (preference.row < 0 || preference.condition == kNoNode ||
          !Holds(*preferring, preference.condition))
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
  decode.misfit = result.misfit;
  decode.carrierOffHz = protocol.irp.carrierHz > 0 && carrierKHz > 0
                            ? std::fabs(carrierKHz * 1000 - protocol.irp.carrierHz)
                            : 0;
  decode.frames = result.frames;
  decode.repeatSeen = result.repeatSeen;
  return decode;
}

// The longest mark and space (the last duration, a space, aside), four
// pairs at a time.
ExtendedDecoder::Longest ExtendedDecoder::LongestOf(const MatchSignal& sequence) {
  const float* d = sequence.durations;
  const int pairs = sequence.count / 2;
  float marks[4] = {0, 0, 0, 0};
  float spaces[4] = {0, 0, 0, 0};
  int p = 0;
  for (; p + 4 < pairs; p += 4) {
    for (int lane = 0; lane < 4; ++lane) {
      marks[lane] = std::max(marks[lane], d[2 * (p + lane)]);
      spaces[lane] = std::max(spaces[lane], d[2 * (p + lane) + 1]);
    }
  }
  for (; p < pairs; ++p) {
    marks[0] = std::max(marks[0], d[2 * p]);
    if (p + 1 < pairs) spaces[0] = std::max(spaces[0], d[2 * p + 1]);
  }
  Longest longest;
  for (int lane = 0; lane < 4; ++lane) {
    longest.markUs = std::max(longest.markUs, marks[lane]);
    longest.spaceUs = std::max(longest.spaceUs, spaces[lane]);
  }
  return longest;
}

bool ExtendedDecoder::MatchRow(std::size_t row, const MatchSignal& sequence, std::uint64_t& steps,
                               std::uint64_t limit) {
  const ExtendedProtocol& protocol = table_.Rows()[row];
  const MatchTolerance tolerance{protocol.relativeTolerance, protocol.absoluteToleranceUs,
                                 protocol.minimumLeadOutUs};
  // The matcher fills the next match in place (a result is large), over
  // what an earlier code left there.
  if (matchCount_ == matches_.size()) matches_.emplace_back();
  Match& match = matches_[matchCount_];
  if (matcher_.Match(protocol.irp, protocol.plan, tolerance, sequence, steps, limit,
                     match.result) &&
      (!protocol.rejectRepeatless || match.result.repeatSeen)) {
    match.row = static_cast<std::int32_t>(row);
    match.dropped = false;
    ++matchCount_;
  }
  return !matcher_.Exhausted() && steps <= limit;
}

bool ExtendedDecoder::MatchRows(const ExtendedSignal& signal, const MatchSignal& sequence,
                                std::uint64_t& steps, std::uint64_t limit) {
  matchCount_ = 0;
  matcher_.NewSequence(table_.Signatures(), sequence.count);
  const auto& rows = table_.Rows();
  if (prefilter_ == RowPrefilter::kOff) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ++steps;
      if (rows[r].AcceptsCarrier(signal.carrierKHz) && !MatchRow(r, sequence, steps, limit))
        return false;
    }
    return true;
  }
  // The longest mark and space (the last duration, a space, aside).
  const Longest longest = LongestOf(sequence);
  const CandidateSet& candidates =
      CandidatesOf(LeadBucket(sequence.durations[0]), signal.carrierKHz, sequence.count);
  std::int32_t looked = 0;  // the rows of the bucket's list looked at
  for (const Candidate& candidate : candidates.rows) {
    steps += static_cast<std::uint64_t>(candidate.place + 1 - looked);
    looked = candidate.place + 1;
    const auto r = static_cast<std::size_t>(candidate.row);
    if (Opens(r, sequence, longest) && !MatchRow(r, sequence, steps, limit)) return false;
  }
  steps += static_cast<std::uint64_t>(candidates.listed - looked);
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
    twice = matchCount_ > 0;
  }
  if (complete && !twice) complete = MatchRows(signal, sequence, steps, limit);
  budget.used_ = std::min(steps, budget.fileSteps_);
  if (!allMatches) Prune();
  const std::size_t first = decodes.size();
  for (std::size_t m = 0; m < matchCount_; ++m) {
    const Match& match = matches_[m];
    if (match.dropped) continue;
    decodes.push_back(DecodeOf(match, signal.carrierKHz));
    decodes.back().repeatSentTwice = twice;
  }
  // Most specific first: a close fit of the durations before a loose one
  // (a protocol of another unit that the tolerance lets through), then more
  // bits that held a check, then the carrier nearest the protocol's, then
  // the table's order. Sorted by insertion: a code has few matches.
  auto before = [](const ExtendedDecode& a, const ExtendedDecode& b) {
    const bool aClose = a.misfit <= kCloseFit;
    const bool bClose = b.misfit <= kCloseFit;
    if (aClose != bClose) return aClose;
    if (a.checkedBits != b.checkedBits) return a.checkedBits > b.checkedBits;
    return a.carrierOffHz < b.carrierOffHz;
  };
  for (std::size_t f = first + 1; !allMatches && f < decodes.size(); ++f)
    for (std::size_t place = f; place > first && before(decodes[place], decodes[place - 1]);
         --place)
      std::swap(decodes[place], decodes[place - 1]);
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
