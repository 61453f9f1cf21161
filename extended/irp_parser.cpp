// A recursive-descent reader of the IRP notation into the tree of
// irp_syntax.h. Blanks and /* comments */ may stand between any two tokens.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "extended/irp_syntax.h"

namespace {

// Expressions nest far less deep than this in any real protocol; a crafted
// text must not run the reader out of stack.
constexpr int kMaxNesting = 64;

// Integers of this many decimal digits, and powers of ten up to the same,
// are exact in a double.
constexpr int kExactDecimalDigits = 15;
// Indexed by the count of decimals, which is at most the count of digits, so the 16 entries cover
// every index that Decimal's short path can form.
constexpr double kPowersOfTen[kExactDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Blanks, letters and digits as the C locale tells them, without its
// look-up per character.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads one text in a single pass with a cursor, pos_, that stays within the text. Methods append
// what they read to the protocol's pools and pass indices around; they report failure as false or
// kNoNode, and callers give up at once. The exceptions are the guesses in Item, which rewind.
class IrpReader {
 public:
  IrpReader(std::string_view text, IrpProtocol& protocol, IrpReadingRoom& room)
      : text_(text),
        p_(protocol),
        stack_(room.items),
        numberNodes_(room.numbers),
        nameNodes_(room.names) {
    // The room may come from an earlier read. A failed one leaves items on the stack, and the
    // remembered nodes are indices into another tree, which would be wrong in this one.
    stack_.clear();
    numberNodes_.clear();
    nameNodes_.clear();
  }

  bool Protocol();
  int WholeExpression();
  const std::string& Error() const { return error_; }

 private:
  // The first reason is kept: callers further out may fail with a vaguer message on the way back,
  // and it must not replace the precise one. Returning false lets a caller write return Fail(...).
  bool Fail(const char* what) {
    if (error_.empty()) error_ = std::string(what) + " at offset " + std::to_string(pos_);
    return false;
  }
  int FailNode(const char* what) {
    Fail(what);
    return kNoNode;
  }
  // Asked again and again before the same token: only the first time
  // skips anything.
  void Skip() {
    // skipped_ starts as npos, so the very first call, at offset 0, does not pass for one already
    // done.
    if (pos_ != skipped_) SkipBlanks();
  }
  void SkipBlanks();
  bool Peek(char c) {
    Skip();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  bool PeekText(std::string_view word) {
    Skip();
    return At(word);
  }
  // Whether the text goes on with word at pos_ (a word of a character or
  // two: compared in place).
  bool At(std::string_view word) const {
    // The subtraction cannot wrap, because pos_ never passes the end of the text.
    if (text_.size() - pos_ < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
      if (text_[pos_ + k] != word[k]) return false;
    return true;
  }
  bool Accept(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }
  bool AcceptText(std::string_view word) {
    if (!PeekText(word)) return false;
    pos_ += word.size();
    return true;
  }
  bool Expect(char c) { return Accept(c) || Fail("expected another character"); }
  bool AtName() {
    Skip();
    return pos_ < text_.size() && (IsLetter(text_[pos_]) || text_[pos_] == '_');
  }
  bool AtNumber() {
    Skip();
    return pos_ < text_.size() && IsDigit(text_[pos_]);
  }
  std::string_view Name();
  bool Integer(std::int64_t& value);
  bool Decimal(double& value);
  int Symbol(std::string_view name);
  int Node(IrpOp op, int a = kNoNode, int b = kNoNode, int c = kNoNode);
  // The node of a number or of a name: one for each value or name of the
  // protocol, however often it is written (nothing changes a node once made).
  int NumberNode(std::int64_t value);
  int NameNode(int symbol);
  // Takes back the nodes made from count on (a guess that did not hold).
  void DropNodesFrom(std::size_t count);

  bool GeneralSpec();
  int Bitspec();
  bool BareStream(IrpItems& items, char end);
  bool Item(IrpItems& items);
  bool StreamItem(IrpItems& items, int bitspec);
  bool RepeatMarker(IrpStream& stream);
  bool DurationItem(IrpItems& items, IrpDurationKind kind);
  bool Definitions();
  bool ParameterSpecs();

  int Expression(int minLevel);
  int Unary();
  int BitFieldOf(int value, bool complemented);
  int Primary();

  std::string_view text_;
  IrpProtocol& p_;
  std::size_t pos_ = 0;
  std::size_t skipped_ = std::string_view::npos;  // blanks are skipped up to here
  // Shared by Item, Expression and Unary, so it bounds their recursion together. A parenthesis
  // inside an expression costs two levels, one in Expression and one in Unary.
  int depth_ = 0;
  int bitspecDepth_ = 0;  // inside < >, where | and > end a symbol
  // The items of every stream still open, innermost last: a stream's own
  // list is made once, of its exact size, when the stream closes.
  IrpItems& stack_;
  // Searched from the front by NumberNode. Both memos hold indices into p_.nodes and must be
  // purged whenever nodes are taken back.
  std::vector<std::pair<std::int64_t, int>>& numberNodes_;  // value, node
  std::vector<int>& nameNodes_;                             // by symbol: node, or kNoNode
  std::string error_;
};

void IrpReader::SkipBlanks() {
  for (;;) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    // A slash that does not open a comment ends the skipping and is left in place, since it may be
    // the division operator.
    if (pos_ + 1 >= text_.size() || text_[pos_] != '/' || text_[pos_ + 1] != '*') break;
    const std::size_t end = text_.find("*/", pos_ + 2);
    pos_ = end == std::string_view::npos ? text_.size() : end + 2;
  }
  skipped_ = pos_;
}

// Returns a view into the text. Digits are accepted from the first character on, so callers check
// AtName first; otherwise a number could be taken for a name.
std::string_view IrpReader::Name() {
  Skip();
  const std::size_t start = pos_;
  while (pos_ < text_.size() &&
         (IsLetter(text_[pos_]) || IsDigit(text_[pos_]) || text_[pos_] == '_'))
    ++pos_;
  return text_.substr(start, pos_ - start);
}

// A decimal, hexadecimal (0x) or binary (0b) integer.
bool IrpReader::Integer(std::int64_t& value) {
  Skip();
  int base = 10;
  if (At("0x") || At("0X")) base = 16;
  if (At("0b") || At("0B")) base = 2;
  // Past the prefix, at least one digit must follow: 0x alone fails below, because start is taken
  // after it.
  if (base != 10) pos_ += 2;
  std::uint64_t v = 0;
  const std::size_t start = pos_;
  for (; pos_ < text_.size(); ++pos_) {
    const char c = text_[pos_];
    const int digit = IsDigit(c)               ? c - '0'
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                               : 99;
    // A character that is no digit of the base ends the number and stays unread. 99 lies above
    // every base, and in base 10 the letters a to f count 10 or more, so they stop it too.
    if (digit >= base) break;
    // Tested before multiplying, as the product itself could wrap. With v at 1844674407370955161
    // in base 10, a digit of 5 still fits, while 6 gives a limit one lower and is refused.
    if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / base)
      return Fail("number too large");
    v = v * base + digit;
  }
  if (pos_ == start) return Fail("expected a number");
  // The result is signed, so values from 2^63 up are refused although they fit the unsigned
  // accumulator.
  if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return Fail("number too large");
  value = static_cast<std::int64_t>(v);
  return true;
}

bool IrpReader::Decimal(double& value) {
  Skip();
  const std::size_t start = pos_;
  // The digits as one integer and the number of them after the point: their
  // quotient by a power of ten, both exact in a double, is the decimal
  // correctly rounded, as strtod gives it.
  std::uint64_t digits = 0;
  int decimals = 0;
  int points = 0;
  int count = 0;
  while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.')) {
    if (text_[pos_] == '.') {
      ++points;
    } else {
      // With very many digits this wraps around, which is defined for an unsigned type and does no
      // harm: the count then exceeds kExactDecimalDigits and the value is not used.
      digits = digits * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
      decimals += points > 0 ? 1 : 0;
      ++count;
    }
    ++pos_;
  }
  if (pos_ == start) return Fail("expected a number");
  // For 560.5 digits is 5605 and decimals is 1, giving 5605 / 10. Leading zeros count as digits
  // too, which at worst sends a short number down the slower path.
  if (points <= 1 && count > 0 && count <= kExactDecimalDigits) {
    value = static_cast<double>(digits) / kPowersOfTen[decimals];
  } else {
    // strtod needs terminated text, which a view does not promise, hence the copy of just these
    // characters.
    value = std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
  }
  return true;
}

// Finds the name or appends it. Symbols are not removed while reading, so an index stays valid,
// and a name gets the same index whether it is first met in a stream, a definition or a parameter
// spec.
int IrpReader::Symbol(std::string_view name) {
  const int found = p_.FindSymbol(name);
  if (found >= 0) return found;
  p_.symbols.emplace_back(name);
  return static_cast<int>(p_.symbols.size()) - 1;
}

// Returns an index rather than a pointer, since the pool moves as it grows. Operands are made
// before the node that uses them, so they have lower indices than it.
int IrpReader::Node(IrpOp op, int a, int b, int c) {
  IrpNode node;
  node.op = op;
  node.a = a;
  node.b = b;
  node.c = c;
  p_.nodes.push_back(node);
  return static_cast<int>(p_.nodes.size()) - 1;
}

// The node may be shared by many expressions, so no caller may set flags on it; Unary sets them
// only on field nodes it has just made.
int IrpReader::NumberNode(std::int64_t value) {
  for (const auto& [number, node] : numberNodes_)
    if (number == value) return node;
  const int node = Node(IrpOp::kNumber);
  p_.nodes[static_cast<std::size_t>(node)].number = value;
  numberNodes_.emplace_back(value, node);
  return node;
}

int IrpReader::NameNode(int symbol) {
  const auto s = static_cast<std::size_t>(symbol);
  // Symbols can be added without a node, by an assignment or a definition for example, so the list
  // may have to grow by several entries at once.
  if (nameNodes_.size() <= s) nameNodes_.resize(s + 1, kNoNode);
  if (nameNodes_[s] != kNoNode) return nameNodes_[s];
  const int node = Node(IrpOp::kName);
  p_.nodes[static_cast<std::size_t>(node)].number = symbol;
  nameNodes_[s] = node;
  return node;
}

// Cuts the pool and forgets the remembered nodes that were cut; otherwise NumberNode or NameNode
// would later hand out an index past the end or one reused by a different node. Nothing kept may
// refer to the dropped nodes. Symbols added during the guess stay.
void IrpReader::DropNodesFrom(std::size_t count) {
  p_.nodes.resize(count);
  const auto gone = [count](int node) { return static_cast<std::size_t>(node) >= count; };
  numberNodes_.erase(std::remove_if(numberNodes_.begin(), numberNodes_.end(),
                                    [&](const auto& entry) { return gone(entry.second); }),
                     numberNodes_.end());
  for (int& node : nameNodes_)
    if (node != kNoNode && gone(node)) node = kNoNode;
}

bool IrpReader::Protocol() {
  if (!GeneralSpec()) return false;
  if (Peek('<')) {
    p_.topBitspec = Bitspec();
    if (p_.topBitspec == kNoNode) return false;
  }
  if (!Peek('(')) return Fail("expected the protocol's stream");
  if (!StreamItem(stack_, kNoNode)) return false;
  // StreamItem delivers its stream as an item on the stack. The top stream belongs to no other
  // list, so its index is taken and the item removed.
  p_.body = stack_.back().index;
  stack_.pop_back();
  // Definitions may stand before the parameter specs, after them, or in both places, in any number
  // of blocks.
  while (Peek('{'))
    if (!Definitions()) return false;
  if (Peek('[') && !ParameterSpecs()) return false;
  while (Peek('{'))
    if (!Definitions()) return false;
  Skip();
  return pos_ == text_.size() || Fail("unexpected text after the protocol");
}

// {carrier k, unit, unit p, duty %, msb|lsb} in any order.
bool IrpReader::GeneralSpec() {
  // For {38.4k,564} the carrier becomes 38400 and the unit 564. What is not mentioned keeps the
  // defaults of IrpProtocol. At least one entry is needed: empty braces fail in Decimal.
  if (!Expect('{')) return false;
  do {
    if (AtName()) {
      const std::string_view word = Name();
      if (word == "msb") {
        p_.msbFirst = true;
      } else if (word != "lsb") {
        return Fail("unknown word in the general spec");
      }
      // In a do-while loop this jumps to the condition, which takes the comma before the next
      // entry.
      continue;
    }
    double number = 0;
    if (!Decimal(number)) return false;
    if (Accept('k')) {
      p_.carrierHz = number * 1000;
    } else if (Accept('%')) {
      // The duty cycle does not change what is sent or decoded.
    } else if (Accept('p')) {
      // Stored as periods and converted only in UnitUs, so the carrier may be given after the
      // unit.
      p_.unit = number;
      p_.unitInPeriods = true;
    } else {
      p_.unit = number;
    }
  } while (Accept(','));
  return Expect('}');
}

int IrpReader::Bitspec() {
  if (!Expect('<')) return kNoNode;
  // While this is above zero, Item reads an assigned value with Unary only. The guard lowers it
  // again on every way out, including the failing ones.
  ++bitspecDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{bitspecDepth_};
  // Built locally and added when complete: a bit spec nested in a symbol adds itself to
  // p_.bitspecs meanwhile, which could move a half-built entry.
  IrpBitspec bitspec;
  bitspec.symbols.reserve(2);
  do {
    bitspec.symbols.emplace_back();
    if (!BareStream(bitspec.symbols.back(), '|')) return kNoNode;
  } while (Accept('|'));
  if (!Expect('>')) return kNoNode;
  const std::size_t count = bitspec.symbols.size();
  // Powers of two, so that one symbol stands for a whole number of bits, from 1 to 4.
  if (count != 2 && count != 4 && count != 8 && count != 16)
    return FailNode("a bit spec needs 2, 4, 8 or 16 symbols");
  p_.bitspecs.push_back(std::move(bitspec));
  return static_cast<int>(p_.bitspecs.size()) - 1;
}

// Items separated by commas up to (not including) the end character, the
// closing '>' of a bit spec or the closing ']' of a variation.
bool IrpReader::BareStream(IrpItems& items, char end) {
  // An empty list is accepted and leaves items as it was. A trailing comma is not, because an item
  // must follow each comma.
  if (Peek(end) || Peek(')') || Peek('>') || Peek(']')) return true;
  // Nested lists share one stack. In (1,(2,3),4) the inner list piles 2 and 3 above the 1, copies
  // them out and cuts back to its base; then its stream is pushed as a single item, so the outer
  // list closes with three.
  const std::size_t base = stack_.size();
  do {
    if (!Item(stack_)) return false;
  } while (Accept(','));
  items.assign(stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
  stack_.resize(base);
  return true;
}

// Reads one item and appends it to items, choosing the kind by the first characters. A leading
// minus is a gap here and not a negative number. Where the beginning is ambiguous, it reads ahead
// and rewinds.
bool IrpReader::Item(IrpItems& items) {
  if (++depth_ > kMaxNesting) return Fail("nested too deep");
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  if (Accept('-')) return DurationItem(items, IrpDurationKind::kGap);
  if (Accept('^')) return DurationItem(items, IrpDurationKind::kExtent);
  if (Peek('<')) {
    const int bitspec = Bitspec();
    return bitspec != kNoNode && StreamItem(items, bitspec);
  }
  if (Peek('[')) {
    // Kept local until all its brackets are read, since an alternative may hold variations that
    // add themselves to the same pool.
    IrpVariation variation;
    variation.alternatives.reserve(3);
    while (Accept('[')) {
      variation.alternatives.emplace_back();
      if (!BareStream(variation.alternatives.back(), ']') || !Expect(']')) return false;
    }
    p_.variations.push_back(std::move(variation));
    items.push_back({IrpItemKind::kVariation, static_cast<int>(p_.variations.size()) - 1});
    return true;
  }
  if (Peek('(')) {
    // (expression):width is a bit field; anything else in parentheses a stream.
    const std::size_t start = pos_;
    const std::size_t nodes = p_.nodes.size();
    // Both forms begin alike, so a bit field is tried first. (D+1):8 succeeds, while (5) has no
    // colon after it and is read again as a stream holding one flash. Primary touches neither the
    // item stack nor any pool but nodes and symbols, which keeps the guess easy to undo.
    const int value = Primary();
    if (value != kNoNode && (Peek(':'))) {
      const int field = BitFieldOf(value, false);
      if (field == kNoNode) return false;
      items.push_back({IrpItemKind::kBitField, field});
      return true;
    }
    pos_ = start;
    DropNodesFrom(nodes);
    // Fail keeps the first reason, so the one left by the guess would hide the real reason of a
    // later failure. Nothing else is lost: any earlier failure would have ended the read.
    error_.clear();
    return StreamItem(items, kNoNode);
  }
  if (AtName()) {
    const std::size_t start = pos_;
    const std::string_view name = Name();
    // A name before == is not an assignment target.
    if (Peek('=') && !PeekText("==")) {
      Accept('=');
      IrpAssignment assignment;
      assignment.symbol = Symbol(name);
      // Inside a bit spec a full expression would swallow the separators: in <A=1|A=2> the bar
      // would be read as a bitwise or. A value in parentheses may still use every operator, as
      // Primary starts a full expression there.
      assignment.value = bitspecDepth_ > 0 ? Unary() : Expression(0);
      if (assignment.value == kNoNode) return false;
      p_.assignments.push_back(assignment);
      items.push_back({IrpItemKind::kAssignment, static_cast<int>(p_.assignments.size()) - 1});
      return true;
    }
    pos_ = start;
  }
  const bool complemented = Accept('~');
  const std::size_t start = pos_;
  const std::size_t nodes = p_.nodes.size();
  // Read as an integer merely to see whether a colon follows. For 1.5m this takes the 1, finds no
  // colon, drops its node and goes back, and DurationItem then reads 1.5 with its unit.
  const int value = Primary();
  if (value == kNoNode) return false;
  if (Peek(':')) {
    const int field = BitFieldOf(value, complemented);
    if (field == kNoNode) return false;
    items.push_back({IrpItemKind::kBitField, field});
    return true;
  }
  if (complemented) return Fail("expected a bit field");
  // A flash: a number (with its unit) or a name.
  pos_ = start;
  DropNodesFrom(nodes);
  return DurationItem(items, IrpDurationKind::kFlash);
}

// value:width[:shift], value:-width (reversed), value::shift is not a
// stream item.
int IrpReader::BitFieldOf(int value, bool complemented) {
  // Width and shift are primaries, so a compound one needs parentheses, as in D:8:(X+1). D:8:4 has
  // width 8 and shift 4; in D:-8 the minus marks reversal and the width stays 8.
  IrpBitField field;
  field.value = value;
  field.complemented = complemented;
  if (!Expect(':')) return kNoNode;
  if (Peek(':')) return FailNode("an infinite bit field cannot be sent");
  field.reversed = Accept('-');
  field.width = Primary();
  if (field.width == kNoNode) return kNoNode;
  if (Accept(':')) {
    field.shift = Primary();
    if (field.shift == kNoNode) return kNoNode;
  }
  p_.bitFields.push_back(field);
  return static_cast<int>(p_.bitFields.size()) - 1;
}

bool IrpReader::StreamItem(IrpItems& items, int bitspec) {
  // Kept local because the streams inside it are added to p_.streams while it is read, and may
  // move that pool. An inner stream therefore has a lower index than the one around it.
  IrpStream stream;
  stream.bitspec = bitspec;
  if (!Expect('(') || !BareStream(stream.items, ')') || !Expect(')')) return false;
  if (!RepeatMarker(stream)) return false;
  p_.streams.push_back(std::move(stream));
  items.push_back({IrpItemKind::kStream, static_cast<int>(p_.streams.size()) - 1});
  return true;
}

// Without a marker the stream keeps kOnce. Items are separated by commas, so a number straight
// after the closing parenthesis can only be a repeat count.
bool IrpReader::RepeatMarker(IrpStream& stream) {
  if (Accept('*')) {
    stream.repeat = IrpRepeat::kStar;
  } else if (Accept('+')) {
    stream.repeat = IrpRepeat::kPlus;
  } else if (AtNumber()) {
    std::int64_t times = 0;
    if (!Integer(times) || times < 1 || times > 64) return Fail("a stream is sent 1 to 64 times");
    stream.repeat = IrpRepeat::kTimes;
    stream.times = static_cast<std::int32_t>(times);
    if (Accept('+')) return Fail("a repeat of n+ is not supported");
  }
  return true;
}

// The caller has already taken the sign that tells the kind. A name becomes an expression node and
// keeps the default unit, as no suffix is looked for after it.
bool IrpReader::DurationItem(IrpItems& items, IrpDurationKind kind) {
  IrpDuration duration;
  duration.kind = kind;
  if (AtName()) {
    duration.name = NameNode(Symbol(Name()));
  } else {
    if (!Decimal(duration.amount)) return false;
    if (pos_ < text_.size()) {
      // Looked at without skipping blanks, so the suffix must touch the number. Any other
      // character means plain units and is left for the caller, such as a comma or the closing
      // parenthesis.
      const char suffix = text_[pos_];
      if (suffix == 'm' || suffix == 'u' || suffix == 'p') ++pos_;
      duration.unit = suffix == 'm'   ? IrpTimeUnit::kMilliseconds
                      : suffix == 'u' ? IrpTimeUnit::kMicroseconds
                      : suffix == 'p' ? IrpTimeUnit::kPeriods
                                      : IrpTimeUnit::kUnits;
    }
  }
  p_.durations.push_back(duration);
  items.push_back({IrpItemKind::kDuration, static_cast<int>(p_.durations.size()) - 1});
  return true;
}

bool IrpReader::Definitions() {
  if (!Expect('{')) return false;
  do {
    if (!AtName()) return Fail("expected a definition");
    IrpDefinition definition;
    definition.symbol = Symbol(Name());
    if (!Expect('=')) return false;
    definition.value = Expression(0);
    if (definition.value == kNoNode) return false;
    p_.definitions.push_back(definition);
  } while (Accept(','));
  return Expect('}');
}

bool IrpReader::ParameterSpecs() {
  if (!Expect('[')) return false;
  do {
    if (!AtName()) return Fail("expected a parameter");
    IrpParameter parameter;
    parameter.symbol = Symbol(Name());
    parameter.memory = Accept('@');
    // Integer stops at the first point, so 0..255 splits cleanly into 0, the two points and 255.
    // It takes no sign, so bounds are zero or more. If Integer has given its own reason, that one
    // is kept.
    if (!Expect(':') || !Integer(parameter.min) || !AcceptText("..") || !Integer(parameter.max))
      return Fail("expected a parameter's range");
    if (parameter.min > parameter.max) return Fail("an empty parameter range");
    if (Accept('=')) {
      parameter.defaultValue = Expression(0);
      if (parameter.defaultValue == kNoNode) return false;
    }
    p_.parameters.push_back(parameter);
  } while (Accept(','));
  return Expect(']');
}

// Binary operators with their levels (higher binds tighter); a longer
// operator comes before the shorter one that starts it.
struct BinaryOperator {
  std::string_view text;
  IrpOp op;
  int level;
};
constexpr BinaryOperator kBinaryOperators[] = {
    {"||", IrpOp::kOr, 1},        {"&&", IrpOp::kAnd, 2},        {"|", IrpOp::kBitOr, 3},
    {"^", IrpOp::kBitXor, 4},     {"&", IrpOp::kBitAnd, 5},      {"==", IrpOp::kEqual, 6},
    {"!=", IrpOp::kNotEqual, 6},  {"<=", IrpOp::kLessEqual, 7},  {">=", IrpOp::kGreaterEqual, 7},
    {"<<", IrpOp::kShiftLeft, 8}, {">>", IrpOp::kShiftRight, 8}, {"<", IrpOp::kLess, 7},
    {">", IrpOp::kGreater, 7},    {"+", IrpOp::kAdd, 9},         {"-", IrpOp::kSubtract, 9},
    {"**", IrpOp::kPower, 11},    {"*", IrpOp::kMultiply, 10},   {"/", IrpOp::kDivide, 10},
    {"%", IrpOp::kModulo, 10},
};

// A quick filter only: an exclamation mark passes because of !=, though alone it is no binary
// operator. Expression still has to match the whole text.
bool IsOperatorStart(char c) {
  for (const BinaryOperator& candidate : kBinaryOperators)
    if (candidate.text.front() == c) return true;
  return false;
}

// Trailing blanks and comments are skipped first, so they do not count as unexpected text.
int IrpReader::WholeExpression() {
  const int node = Expression(0);
  Skip();
  if (node != kNoNode && pos_ != text_.size())
    return FailNode("unexpected text after the expression");
  return node;
}

// Precedence climbing: minLevel is the lowest level this call may take. In 1+2*3 the right side of
// + is read with level 10, so it takes the * and yields 2*3. In 8-3-2 the right side is also read
// with level 10, the second minus has 9, and the loop here builds (8-3)-2.
int IrpReader::Expression(int minLevel) {
  if (++depth_ > kMaxNesting) return FailNode("nested too deep");
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  int left = Unary();
  if (left == kNoNode) return kNoNode;
  for (;;) {
    Skip();
    // Most expressions end at a character no operator starts with.
    if (pos_ >= text_.size() || !IsOperatorStart(text_[pos_])) return left;
    const BinaryOperator* found = nullptr;
    for (const BinaryOperator& candidate : kBinaryOperators) {
      if (!At(candidate.text)) continue;
      found = &candidate;
      break;
    }
    // The operator has not been consumed yet, so the caller's loop meets it again and can take it
    // at its own lower level.
    if (found == nullptr || found->level < minLevel) return left;
    pos_ += found->text.size();
    // ** binds to the right, every other operator to the left.
    const int right = Expression(found->op == IrpOp::kPower ? found->level : found->level + 1);
    if (right == kNoNode) return kNoNode;
    left = Node(found->op, left, right);
  }
}

// Prefix operators bind tighter than every binary one, so -2**2 is the power of -2. A bit field
// binds tighter still: -D:4 negates the field. The tilde differs, since before a field it becomes
// a flag of that field and not a node of its own.
int IrpReader::Unary() {
  if (++depth_ > kMaxNesting) return FailNode("nested too deep");
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  if (Accept('-')) {
    const int operand = Unary();
    return operand == kNoNode ? kNoNode : Node(IrpOp::kNegate, operand);
  }
  if (Accept('!')) {
    const int operand = Unary();
    return operand == kNoNode ? kNoNode : Node(IrpOp::kNot, operand);
  }
  if (Accept('#')) {
    const int operand = Unary();
    return operand == kNoNode ? kNoNode : Node(IrpOp::kBitCount, operand);
  }
  const bool complemented = Accept('~');
  const int primary = Primary();
  if (primary == kNoNode) return kNoNode;
  if (!Peek(':')) return complemented ? Node(IrpOp::kComplement, primary) : primary;
  // A bit field inside an expression: x:w, x:w:s, ~x:w:s or x::s.
  ++pos_;
  // A second colon means that no width was given, only a shift.
  if (Accept(':')) {
    const int shift = Primary();
    if (shift == kNoNode) return kNoNode;
    const int field = Node(IrpOp::kShiftField, primary, shift);
    p_.nodes[field].complemented = complemented;
    return field;
  }
  const bool reversed = Accept('-');
  const int width = Primary();
  if (width == kNoNode) return kNoNode;
  // Left as kNoNode when absent, which stands for a shift of 0.
  int shift = kNoNode;
  if (Accept(':')) {
    shift = Primary();
    if (shift == kNoNode) return kNoNode;
  }
  const int field = Node(IrpOp::kBitField, primary, width, shift);
  p_.nodes[field].complemented = complemented;
  p_.nodes[field].reversed = reversed;
  return field;
}

// Parentheses make no node; they just restart at level 0, so every operator is allowed inside
// them. No sign is accepted here: Unary handles it.
int IrpReader::Primary() {
  if (Accept('(')) {
    const int inner = Expression(0);
    if (inner == kNoNode || !Expect(')')) return kNoNode;
    return inner;
  }
  if (AtName()) return NameNode(Symbol(Name()));
  std::int64_t value = 0;
  if (!Integer(value)) return kNoNode;
  return NumberNode(value);
}

}  // namespace

int IrpProtocol::FindSymbol(std::string_view name) const {
  // Names are a letter or a few: compared in place.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::string& symbol = symbols[i];
    // Equal lengths are required first, so a prefix does not match and the loop below stays within
    // both names.
    if (symbol.size() != name.size()) continue;
    std::size_t k = 0;
    while (k < name.size() && symbol[k] == name[k]) ++k;
    if (k == name.size()) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into the vector and is lost once parameters grows or is cleared. If a symbol
// is specified twice, the first entry is found.
const IrpParameter* IrpProtocol::FindParameter(int symbol) const {
  for (const IrpParameter& parameter : parameters)
    if (parameter.symbol == symbol) return &parameter;
  return nullptr;
}

const IrpDefinition* IrpProtocol::FindDefinition(int symbol) const {
  for (const IrpDefinition& definition : definitions)
    if (definition.symbol == symbol) return &definition;
  return nullptr;
}

namespace {

// Empties the protocol's lists (keeping the room they hold) and sets the
// rest as a new protocol has it.
void ClearIrp(IrpProtocol& protocol) {
  // Swapped into a new protocol emptied, so that a protocol read again and
  // again into the same tree grows its lists once.
  IrpProtocol fresh;
  // A list without such a line would still end up empty through the assignment below, but would
  // lose its capacity. Only the outer lists keep their room: the vectors inside streams, bit specs
  // and variations are destroyed.
  HandOverRoom(protocol.symbols, fresh.symbols);
  HandOverRoom(protocol.nodes, fresh.nodes);
  HandOverRoom(protocol.durations, fresh.durations);
  HandOverRoom(protocol.bitFields, fresh.bitFields);
  HandOverRoom(protocol.assignments, fresh.assignments);
  HandOverRoom(protocol.streams, fresh.streams);
  HandOverRoom(protocol.bitspecs, fresh.bitspecs);
  HandOverRoom(protocol.variations, fresh.variations);
  HandOverRoom(protocol.definitions, fresh.definitions);
  HandOverRoom(protocol.parameters, fresh.parameters);
  protocol = std::move(fresh);
}

// Tests a stream before its items, so an outer mark wins over an inner one. For (1,(2)*) the inner
// stream is 0 and the body 1: the result is 0 and the path is (1,1). Streams inside the
// alternatives of a variation are not searched.
int HeldStreamBelow(const IrpProtocol& protocol, int stream,
                    std::vector<std::pair<int, int>>& path) {
  const IrpStream& s = protocol.streams[static_cast<std::size_t>(stream)];
  if (s.repeat == IrpRepeat::kStar || s.repeat == IrpRepeat::kPlus) return stream;
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    if (s.items[i].kind != IrpItemKind::kStream) continue;
    // Pushed before descending, so that on success the steps are already in order from the top; a
    // branch that finds nothing takes its step back.
    path.emplace_back(stream, static_cast<int>(i));
    const int held = HeldStreamBelow(protocol, s.items[i].index, path);
    if (held != kNoNode) return held;
    path.pop_back();
  }
  return kNoNode;
}

}  // namespace

// If the body itself is the held stream, the path comes back empty, so callers must tell success
// by the result.
int IrpProtocol::HeldStream(std::vector<std::pair<int, int>>& path) const {
  path.clear();
  return body == kNoNode ? kNoNode : HeldStreamBelow(*this, body, path);
}

// The alternatives themselves are not searched for further variations. The recursion ends in a
// parsed tree because a stream contains only streams completed before it.
bool IrpProtocol::HasLastFrameAlternative(const IrpItems& items) const {
  for (const IrpItem& item : items) {
    if (item.kind == IrpItemKind::kVariation &&
        variations[static_cast<std::size_t>(item.index)].alternatives.size() >= 3)
      return true;
    if (item.kind == IrpItemKind::kStream &&
        HasLastFrameAlternative(streams[static_cast<std::size_t>(item.index)].items))
      return true;
  }
  return false;
}

// The protocol is cleared before reading, so text must not be a view into its own names. After a
// failure it holds whatever was read up to that point; error is written only then.
bool ParseIrp(std::string_view text, IrpProtocol& protocol, std::string& error,
              IrpReadingRoom& room) {
  ClearIrp(protocol);
  IrpReader reader(text, protocol, room);
  if (reader.Protocol()) return true;
  error = reader.Error();
  return false;
}

bool ParseIrp(std::string_view text, IrpProtocol& protocol, std::string& error) {
  IrpReadingRoom room;
  return ParseIrp(text, protocol, error, room);
}

// Unlike ParseIrp this does not clear the protocol: nodes and new symbols are appended, so
// existing indices stay valid. The room starts empty, so nodes already in the tree are not reused.
// A failed read leaves behind what it had added.
int ParseIrpExpression(std::string_view text, IrpProtocol& protocol, std::string& error) {
  IrpReadingRoom room;
  IrpReader reader(text, protocol, room);
  const int node = reader.WholeExpression();
  if (node == kNoNode) error = reader.Error();
  return node;
}
