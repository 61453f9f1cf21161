#pragma once
// The extended decoder set: every row of the protocol table tried against a
// learned code, the matches pruned by the rows' preferences and ordered most
// specific first. A code of a repeat part alone is that part sent twice, as
// a held key sends it (and, when no row matches that, sent once: a capture
// that holds a whole press in its repeat part); any other code is its once
// part followed by its repeat part.
#include <cstdint>
#include <vector>

#include "extended/carrier_range.h"
#include "extended/extended_decode.h"
#include "extended/protocol_table.h"
#include "extended/row_matcher.h"
#include "ircode/pronto_code.h"

// Work of the extended set, in steps (about one per duration compared, a
// few tens of nanoseconds each): a code may take this many, a file this many
// in all. An ordinary code takes a few hundred, the longest code of NEC
// frames about 300,000.
constexpr std::uint64_t kExtendedCodeSteps = std::uint64_t{1} << 20;
constexpr std::uint64_t kExtendedFileSteps = std::uint64_t{1} << 24;

// The steps left for the codes of one file.
class ExtendedWorkBudget {
 public:
  explicit ExtendedWorkBudget(std::uint64_t fileSteps = kExtendedFileSteps,
                              std::uint64_t codeSteps = kExtendedCodeSteps)
      : fileSteps_(fileSteps), codeSteps_(codeSteps) {}
  std::uint64_t Used() const { return used_; }
  bool Spent() const { return used_ >= fileSteps_; }

 private:
  friend class ExtendedDecoder;
  std::uint64_t fileSteps_;
  std::uint64_t codeSteps_;
  std::uint64_t used_ = 0;
};

enum class ExtendedOutcome : std::uint8_t {
  kComplete,        // every row was tried
  kCodeStepsSpent,  // the code's own budget ran out: the decodes found so far
  kFileStepsSpent,  // the file's budget ran out: no more extended decodes in it
};

// A learned code's durations and carrier.
struct ExtendedSignal {
  const float* durations = nullptr;  // 2 x (oncePairs + repeatPairs), microseconds
  float carrierKHz = 0;              // 0 for none
  std::int32_t oncePairs = 0;
  std::int32_t repeatPairs = 0;
};

// Whether rows that cannot match a code are ruled out by a quick look
// before the matcher runs them: the decodes are the same either way;
// without, only the carrier rules a row out.
enum class RowPrefilter : std::uint8_t { kOn, kOff };

class ExtendedDecoder {
 public:
  explicit ExtendedDecoder(const ExtendedProtocolTable& table = ExtendedProtocols(),
                           RowPrefilter prefilter = RowPrefilter::kOn);

  // Appends the code's extended decodes, the best first. With allMatches,
  // every match in table order, none dropped by a preference.
  ExtendedOutcome Decode(const ExtendedSignal& signal, ExtendedWorkBudget& budget,
                         std::vector<ExtendedDecode>& decodes, bool allMatches = false);
  ExtendedOutcome Decode(const ProntoCode& code, ExtendedWorkBudget& budget,
                         std::vector<ExtendedDecode>& decodes, bool allMatches = false);

  const ExtendedProtocolTable& Table() const { return table_; }

 private:
  // A duration a row's codes open with: the one at index lies in
  // lowUs..highUs (microseconds).
  struct LeadBound {
    std::int32_t index;
    float lowUs;
    float highUs;
  };
  // What rules a row out by its first durations, laid out for a quick look:
  // the first marks it takes (microseconds), and the durations its codes
  // open with that tell more than that they are symbols of bits, in
  // leadBounds_[leadFirst ..] in the order of their index. The bounds after
  // the first mark are found when a code first gets to them (bounded).
  struct RowFilter {
    CarrierRange carrier;
    bool firstMarkKnown = false;
    bool bounded = false;
    double firstMarkLowUs = 0;
    double firstMarkHighUs = 0;
    std::int32_t leadFirst = 0;
    std::int32_t leadCount = 0;
    // No mark and no space but the last of its codes lasts longer.
    float longestMarkUs = 0;
    float longestSpaceUs = 0;
  };
  // The longest mark and space of a sequence, its last duration aside.
  struct Longest {
    float markUs = 0;
    float spaceUs = 0;
  };
  struct Match {
    std::int32_t row = -1;
    MatchResult result;
    bool dropped = false;
  };
  // The rows of a lead bucket's list that a carrier and a number of
  // durations leave, each with its place in the list: codes of one device
  // share them. The work counts a step for every row of the list, as when
  // each is looked at in turn.
  struct Candidate {
    std::int32_t row;
    std::int32_t place;
  };
  struct CandidateSet {
    bool filled = false;
    std::int32_t bucket = 0;
    std::int32_t count = 0;
    std::uint32_t carrierBits = 0;
    std::int32_t listed = 0;  // the rows of the bucket's list
    std::vector<Candidate> rows;
  };
  static constexpr int kCandidateSetBits = 6;
  const CandidateSet& CandidatesOf(int bucket, float carrierKHz, int count);
  static Longest LongestOf(const MatchSignal& sequence);
  bool Opens(std::size_t row, const MatchSignal& sequence, const Longest& longest);
  // Finds the bounds of the row's filter, the first time a code gets to them.
  void Bound(std::size_t row);
  // Tries every row on the sequence; false when the budget ran out.
  bool MatchRows(const ExtendedSignal& signal, const MatchSignal& sequence, std::uint64_t& steps,
                 std::uint64_t limit);
  // Matches one row, adds it to the matches when it holds; false when the
  // budget ran out.
  bool MatchRow(std::size_t row, const MatchSignal& sequence, std::uint64_t& steps,
                std::uint64_t limit);
  ExtendedDecode DecodeOf(const Match& match, double carrierKHz) const;
  bool Holds(const Match& match, int condition) const;
  void Prune();

  // The rows whose first mark may lie in each range (log scale,
  // kLeadBucketsPerOctave a doubling from kLeadBucketFloorUs on), each list
  // in table order with the rows whose first mark is not known.
  static constexpr int kLeadBucketsPerOctave = 8;
  static constexpr int kLeadBuckets = 12 * kLeadBucketsPerOctave;
  static constexpr double kLeadBucketFloorUs = 64;
  static int LeadBucket(double firstMarkUs);

  const ExtendedProtocolTable& table_;
  RowPrefilter prefilter_;
  std::vector<RowFilter> filters_;
  std::vector<LeadBound> leadBounds_;
  std::vector<std::vector<std::int32_t>> rowsByLead_;
  std::vector<CandidateSet> candidateSets_ =
      std::vector<CandidateSet>(std::size_t{1} << kCandidateSetBits);
  RowMatcher matcher_;
  std::vector<Match> matches_;  // the first matchCount_ hold this code's
  std::size_t matchCount_ = 0;
  std::vector<float> durations_;
  std::vector<float> twice_;  // once part, repeat part, repeat part
};
