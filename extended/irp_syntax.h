#pragma once
// The IRP notation as a tree: a protocol's general spec (carrier, unit, bit
// order), its bit specs, its streams of durations, bit fields, assignments
// and variations, its definitions and its parameter specs. Expressions are
// nodes in one pool; every other part refers to them by index.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int kNoNode = -1;

enum class IrpOp : std::uint8_t {
  kNumber,
  kName,
  kNegate,
  kComplement,
  kNot,
  kBitCount,    // #x: the number of one bits
  kBitField,    // a:b:c (c kNoNode: shift 0); complemented for ~a:b:c, reversed for a:-b
  kShiftField,  // a::b, every bit of a from bit b up
  kPower,
  kMultiply,
  kDivide,
  kModulo,
  kAdd,
  kSubtract,
  kShiftLeft,
  kShiftRight,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kEqual,
  kNotEqual,
  kBitAnd,
  kBitXor,
  kBitOr,
  kAnd,
  kOr,
};

struct IrpNode {
  IrpOp op = IrpOp::kNumber;
  bool complemented = false;
  bool reversed = false;
  std::int32_t a = kNoNode;
  std::int32_t b = kNoNode;
  std::int32_t c = kNoNode;
  std::int64_t number = 0;  // kNumber's value; kName's symbol
};

// How the amount of a duration is counted.
enum class IrpTimeUnit : std::uint8_t { kUnits, kMicroseconds, kMilliseconds, kPeriods };

enum class IrpDurationKind : std::uint8_t { kFlash, kGap, kExtent };

struct IrpDuration {
  double amount = 0;            // when name is kNoNode
  std::int32_t name = kNoNode;  // an expression node naming the amount
  IrpDurationKind kind = IrpDurationKind::kFlash;
  IrpTimeUnit unit = IrpTimeUnit::kUnits;
};

struct IrpBitField {
  std::int32_t value = kNoNode;  // expression
  std::int32_t width = kNoNode;  // expression
  std::int32_t shift = kNoNode;  // expression, or kNoNode for 0
  bool complemented = false;
  bool reversed = false;  // sent in the order opposite to the protocol's
};

struct IrpAssignment {
  std::int32_t symbol = 0;
  std::int32_t value = kNoNode;
};

enum class IrpItemKind : std::uint8_t { kDuration, kBitField, kAssignment, kStream, kVariation };

struct IrpItem {
  IrpItemKind kind;
  std::int32_t index;  // into the protocol's pool of that kind
};
using IrpItems = std::vector<IrpItem>;

// How often a stream is sent: once, a fixed number of times, while the key
// is held (*) or at least once and while it is held (+).
enum class IrpRepeat : std::uint8_t { kOnce, kTimes, kStar, kPlus };

struct IrpStream {
  IrpItems items;
  IrpRepeat repeat = IrpRepeat::kOnce;
  std::int32_t times = 1;          // kTimes
  std::int32_t bitspec = kNoNode;  // a stream written with a bit spec of its own
};

// A bit spec: the items that send a symbol, for 2, 4, 8 or 16 symbols.
struct IrpBitspec {
  std::vector<IrpItems> symbols;
};

// [a][b][c]: what the first frame, the repeats and the last frame send.
struct IrpVariation {
  std::vector<IrpItems> alternatives;
};

struct IrpParameter {
  std::int32_t symbol = 0;
  std::int64_t min = 0;
  std::int64_t max = 0;
  std::int32_t defaultValue = kNoNode;  // expression
  bool memory = false;                  // T@: kept between presses
};

struct IrpDefinition {
  std::int32_t symbol = 0;
  std::int32_t value = kNoNode;
};

struct IrpProtocol {
  double carrierHz = 38000;  // 0: no carrier
  double unit = 1;           // in microseconds, or in periods of the carrier
  bool unitInPeriods = false;
  bool msbFirst = false;
  std::int32_t topBitspec = kNoNode;
  std::int32_t body = kNoNode;  // the top-level stream

  std::vector<std::string> symbols;  // every name, by symbol index
  std::vector<IrpNode> nodes;
  std::vector<IrpDuration> durations;
  std::vector<IrpBitField> bitFields;
  std::vector<IrpAssignment> assignments;
  std::vector<IrpStream> streams;
  std::vector<IrpBitspec> bitspecs;
  std::vector<IrpVariation> variations;
  std::vector<IrpDefinition> definitions;
  std::vector<IrpParameter> parameters;

  // The symbol of the name, or -1.
  int FindSymbol(std::string_view name) const;
  // The parameter spec of the symbol, or nullptr.
  const IrpParameter* FindParameter(int symbol) const;
  const IrpDefinition* FindDefinition(int symbol) const;
  // The stream sent while the key is held (the first one marked * or +,
  // depth first) and the path down to it: (stream, index of the item that
  // leads on) at each level from the top. kNoNode for a protocol sent once.
  int HeldStream(std::vector<std::pair<int, int>>& path) const;
  // Whether a variation among the items, or in the streams among them, has
  // an alternative for the last frame: [first][repeats][last].
  bool HasLastFrameAlternative(const IrpItems& items) const;
  // A unit in microseconds.
  double UnitUs() const { return unitInPeriods ? unit * 1e6 / carrierHz : unit; }
  // The microseconds a duration counts per amount (0: periods of no carrier).
  double MicrosecondsPer(IrpTimeUnit timeUnit) const {
    switch (timeUnit) {
      case IrpTimeUnit::kUnits:
        return UnitUs();
      case IrpTimeUnit::kMicroseconds:
        return 1;
      case IrpTimeUnit::kMilliseconds:
        return 1000;
      case IrpTimeUnit::kPeriods:
        return carrierHz > 0 ? 1e6 / carrierHz : 0;
    }
    return 1;
  }
};

// Parses an IRP text; false, with the reason and the offset it was found
// at, when the text is not one.
bool ParseIrp(std::string_view text, IrpProtocol& protocol, std::string& error);

// What the reader keeps while it reads a text: the items of the streams
// still open and the node of each number and name. Kept by a reader of many
// texts, their room is made once.
struct IrpReadingRoom {
  std::vector<IrpItem> items;
  std::vector<std::pair<std::int64_t, int>> numbers;
  std::vector<int> names;
};
bool ParseIrp(std::string_view text, IrpProtocol& protocol, std::string& error,
              IrpReadingRoom& room);

// Empties from and hands the room it holds to to (itself empty), so that a
// tree or plan made anew keeps the room of the lists of the old one.
template <typename T>
void HandOverRoom(std::vector<T>& from, std::vector<T>& to) {
  from.clear();
  to.swap(from);
}

// Parses an expression over the names of the protocol (new names are added
// as symbols); returns its node, or kNoNode with the reason.
int ParseIrpExpression(std::string_view text, IrpProtocol& protocol, std::string& error);
