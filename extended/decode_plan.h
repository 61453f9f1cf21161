#pragma once
// A protocol's IRP tree turned into what the matcher walks: the items of
// the first frame (intro), of the frame sent while the key is held (repeat)
// and of the end (ending), each a flat list of durations in microseconds,
// groups of bit fields, assignments and frame starts; the bit specs with
// their symbols as durations; every parameter with its range.
#include <cstdint>
#include <string>
#include <vector>

#include "extended/irp_syntax.h"

enum class PlanStep : std::uint8_t {
  kFlash,          // a mark of us microseconds
  kGap,            // a space of us microseconds
  kVariableFlash,  // a mark of expr x us microseconds
  kVariableGap,
  kExtent,  // a space up to us microseconds from the frame's start
  kOrigin,  // a frame starts here
  kBits,    // the bit fields first..first+count, sent with one bit spec
  kAssign,  // symbol = expr
};

struct PlanItem {
  double us = 0;
  std::int32_t expr = kNoNode;
  std::int32_t symbol = -1;
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::int32_t bitspec = -1;
  PlanStep step = PlanStep::kFlash;
  // kBits: whether what follows the bits can open with a mark, a space (a
  // duration the last symbol's may run on into).
  bool nextMark = true;
  bool nextSpace = true;
};
using PlanItems = std::vector<PlanItem>;

// How the bits of a field tie to the parameters.
enum class FieldBinding : std::uint8_t {
  kConstant,         // a fixed value
  kParameter,        // the parameter itself (or its complement)
  kScaledParameter,  // the parameter times 2^scale
  kExpression,       // anything else: checked once its parameters are known
};

struct PlanField {
  std::int64_t constant = 0;       // kConstant
  std::uint64_t sentConstant = 0;  // kConstant: the field's bits
  std::uint64_t needs = 0;         // kExpression: one bit per parameter index it reads
  std::int32_t expr = kNoNode;
  std::int32_t width = 0;
  std::int32_t shift = 0;
  std::int32_t parameter = -1;  // kParameter, kScaledParameter: index into parameters
  std::int32_t scale = 0;
  FieldBinding binding = FieldBinding::kConstant;
  bool complemented = false;
  bool reversed = false;
};

struct PlanBitspec {
  int chunkBits = 1;  // bits per symbol
  bool constant = true;
  bool opensWithMark = true;   // some symbol starts with a mark
  bool opensWithSpace = true;  // some symbol starts with a space
  // Constant symbols: symbol k sends durations[offsets[k]..offsets[k + 1])
  // (offsets[0] is 0: symbol 0's durations come first), + a mark, - a
  // space, in microseconds, neighbours of one sign merged.
  std::vector<float> durations;
  std::vector<std::int32_t> offsets;
  // Other symbols (durations that depend on variables, assignments): items.
  std::vector<PlanItems> symbolItems;
  // Every symbol is one mark, then one space (pulse distance and pulse
  // width): a symbol is told by the two durations alone. Constant bit specs
  // of the same symbols and tolerances share a signature (set by the table).
  bool pairs = false;
  std::int32_t signature = -1;
  bool shared = false;  // other rows have bit specs of the same signature
  // Pairs: the marks and spaces equal to symbol k's within the protocol's
  // tolerances lie in ranges[4k] .. ranges[4k + 1] and ranges[4k + 2] ..
  // ranges[4k + 3] (set by the table).
  std::vector<double> pairRanges;
};

struct PlanParameter {
  std::int32_t symbol = 0;
  std::int64_t min = 0;
  std::int64_t max = 0;
  std::uint64_t valueBits = 0;  // the bits a value of the range can have
  std::int32_t defaultValue = kNoNode;
};

// The marks and spaces a list of items sends, for a list whose every bit
// spec has symbols of one pattern of marks and spaces (pulse distance and
// pulse width codes): whatever the bits, it sends as many durations.
struct RunShape {
  int runs = 0;  // durations, neighbours of one sign merged; 0 sends nothing
  bool firstMark = false;
  bool lastMark = false;
};

enum class SymbolKind : std::uint8_t { kUnknown, kParameter, kVariable, kDefinition };

// At most this many variables (names assigned in the stream) per protocol.
constexpr int kMaxPlanVariables = 4;
constexpr int kMaxPlanParameters = 32;

struct DecodePlan {
  PlanItems intro;
  PlanItems repeat;  // empty: the protocol sends no repeat
  PlanItems ending;
  bool introSends = false;     // the intro sends durations (not only assignments)
  bool repeatInIntro = false;  // (...)+: the intro ends with the first copy
  // A protocol sent once, matched frame after frame as the same press.
  bool recurring = false;
  std::vector<PlanField> fields;
  std::vector<PlanBitspec> bitspecs;
  std::vector<PlanParameter> parameters;
  std::vector<SymbolKind> kinds;              // by symbol
  std::vector<std::int32_t> slot;             // by symbol: parameter index or variable index
  std::vector<std::int32_t> definition;       // by symbol: the expression of a definition
  std::vector<std::int32_t> variableInitial;  // by variable: expression or kNoNode
  int variableCount = 0;
  // Whether intro, repeat and ending send a fixed number of durations, and
  // their shapes.
  bool fixedShape = false;
  RunShape introShape;
  RunShape repeatShape;
  RunShape endingShape;
  // For a fixed shape: the durations sent with no copy of the repeat (-1:
  // that cannot be), with one copy, and the durations every further copy adds
  // (0: no further copy).
  int countWithout = -1;
  int countFirst = -1;
  int countStep = 0;
  // The first mark the plan sends lasts firstMarkMinUs to firstMarkMaxUs
  // (when known: the plan opens with a mark and a space surely ends it
  // within its first frame).
  bool firstMarkKnown = false;
  double firstMarkMinUs = 0;
  double firstMarkMaxUs = 0;
};

// The plan of a parsed protocol; false, with the reason, for what the
// matcher cannot walk (two repeat parts, a bit field of unknown width, ...).
bool CompileDecodePlan(const IrpProtocol& irp, DecodePlan& plan, std::string& error);

// Whether a sequence of count durations can be the plan's (always true when
// its shape is not fixed).
inline bool CountFits(const DecodePlan& plan, int count) {
  if (!plan.fixedShape || count == plan.countWithout) return true;
  if (plan.countFirst < 0 || count < plan.countFirst) return false;
  return plan.countStep <= 0 ? count == plan.countFirst
                             : (count - plan.countFirst) % plan.countStep == 0;
}

// The parameters an expression reads, through definitions, one bit per
// parameter index (every bit for a name that has no value).
std::uint64_t ParametersRead(const IrpProtocol& irp, const DecodePlan& plan, int expr);
