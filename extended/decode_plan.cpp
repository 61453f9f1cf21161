/*
 * Compiles a parsed IRP tree into the flat item lists of a DecodePlan. CompileDecodePlan empties
 * the plan and runs PlanBuilder::Build, which sorts the symbols into parameters, definitions and
 * variables before anything is laid, because constant evaluation and field binding read those
 * kinds. Build then finds the stream sent while the key is held, lays what precedes it into the
 * intro, its own items into the repeat and what follows it into the ending. Bit specs are compiled
 * when a stream first needs them, the enclosing one before those inside it, and laid items refer
 * to them by index. FindPlanFacts runs last, over the finished lists. A failure anywhere returns
 * false up the call chain with the first reason kept in error.
 */
#include "extended/decode_plan.h"

#include <cmath>

#include "extended/irp_evaluate.h"
#include "extended/plan_facts.h"

namespace {

// Which copy of a stream is being laid out: its variations take the first,
// the second or the last alternative.
enum class Part { kIntro, kRepeat, kEnding };

// Fields wider than this are not sent by any protocol; a wider one would
// need more than a 64-bit value.
constexpr int kMaxFieldBits = 64;

// Whether the items send anything (more than frame starts and assignments).
bool Sends(const PlanItems& items) {
  for (const PlanItem& item : items)
    if (item.step != PlanStep::kOrigin && item.step != PlanStep::kAssign) return true;
  return false;
}

// Evaluates constant expressions: numbers and definitions that need no
// parameter or variable.
struct ConstantLookup {
  // Holds references, so it must see plan.kinds and plan.definition already filled: before
  // ClassifySymbols has run there is nothing valid to index.
  const IrpProtocol& irp;
  const DecodePlan& plan;
  bool operator()(int symbol, std::int64_t& out, int depth) {
    // Refusing parameters and variables here is what makes Constant() fail for an expression that
    // depends on one, even through several definitions. A definition that is also assigned in the
    // stream has become a variable, so it is refused too.
    if (plan.kinds[static_cast<std::size_t>(symbol)] != SymbolKind::kDefinition) return false;
    // Passes itself and the depth on, so that definitions nested in definitions count against one
    // depth instead of starting again at zero.
    return EvaluateIrp(irp.nodes, plan.definition[static_cast<std::size_t>(symbol)], *this, out,
                       depth);
  }
};

class PlanBuilder {
 public:
  PlanBuilder(const IrpProtocol& irp, DecodePlan& plan, std::string& error)
      : irp_(irp), plan_(plan), error_(error) {}

  bool Build();

 private:
  // Keeps the first reason: the innermost failure speaks first and a later, vaguer Fail does not
  // overwrite it. Text already in the string when compilation starts stays there as well.
  // Returning false lets callers write return Fail(...).
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  bool ClassifySymbols();
  bool Lay(const IrpItems& items, Part part, int scope, PlanItems& out) {
    return Lay(items.data(), items.data() + items.size(), part, scope, out);
  }
  bool Lay(const IrpItem* begin, const IrpItem* end, Part part, int scope, PlanItems& out);
  bool LayStream(int stream, Part part, int scope, PlanItems& out);
  bool LayDuration(const IrpDuration& duration, PlanItems& out);
  bool AddField(const IrpBitField& field, int scope, PlanItems& out);
  int CompileBitspec(int bitspec, int outer);
  bool RenderConstant(const PlanItems& items, std::vector<float>& durations);
  bool Constant(int expr, std::int64_t& value) {
    ConstantLookup lookup{irp_, plan_};
    return EvaluateIrp(irp_.nodes, expr, lookup, value);
  }

  const IrpProtocol& irp_;
  DecodePlan& plan_;
  std::string& error_;
  int repeatStream_ = kNoNode;
  // Holds -1 until a bit spec is compiled. The two numberings differ, since plan bit specs are
  // numbered in the order their compilation ends.
  std::vector<int> compiled_;    // by bit spec of the tree: its plan bit spec
  std::vector<float> rendered_;  // a symbol's durations
  std::vector<int> symbols_;     // the symbols of a run of constant fields
};

// Sorts symbols in three passes whose order matters: parameters first, so that neither a
// definition nor an assignment can take their place, then definitions, then assigned names, which
// turn a definition into a variable. The per-symbol lists are sized first and filled by symbol
// number.
bool PlanBuilder::ClassifySymbols() {
  const std::size_t count = irp_.symbols.size();
  plan_.kinds.assign(count, SymbolKind::kUnknown);
  plan_.slot.assign(count, -1);
  plan_.definition.assign(count, kNoNode);
  // The limit keeps parameter indexes below 32, so that one bit per index fits the 64-bit masks of
  // ParametersRead.
  if (irp_.parameters.size() > static_cast<std::size_t>(kMaxPlanParameters))
    return Fail("too many parameters");
  for (const IrpParameter& parameter : irp_.parameters) {
    const auto symbol = static_cast<std::size_t>(parameter.symbol);
    plan_.kinds[symbol] = SymbolKind::kParameter;
    plan_.slot[symbol] = static_cast<int>(plan_.parameters.size());
    PlanParameter entry;
    entry.symbol = parameter.symbol;
    entry.min = parameter.min;
    entry.max = parameter.max;
    // Counts the bits of the largest value, at least one. For max 255 the loop runs until 255 >> 8
    // is 0 and leaves width 8; for max 0 it stays 1. The cap of 63 keeps the shift within the
    // signed 64-bit type.
    int width = 1;
    while (width < 63 && (parameter.max >> width) != 0) ++width;
    entry.valueBits = LowBits(width);
    entry.defaultValue = parameter.defaultValue;
    plan_.parameters.push_back(entry);
  }
  for (const IrpDefinition& definition : irp_.definitions) {
    const auto symbol = static_cast<std::size_t>(definition.symbol);
    if (plan_.kinds[symbol] == SymbolKind::kParameter) continue;
    plan_.kinds[symbol] = SymbolKind::kDefinition;
    plan_.definition[symbol] = definition.value;
  }
  // A name assigned in the stream is a variable; a definition of it is its
  // value at the start. Assignments to parameters (a toggle's T = 1 - T)
  // describe the next press and are left out.
  for (const IrpAssignment& assignment : irp_.assignments) {
    const auto symbol = static_cast<std::size_t>(assignment.symbol);
    if (plan_.kinds[symbol] == SymbolKind::kParameter ||
        plan_.kinds[symbol] == SymbolKind::kVariable)
      continue;
    if (plan_.variableCount == kMaxPlanVariables) return Fail("too many variables");
    // Pushed in step with variableCount, so a variable's slot also indexes variableInitial.
    // Without a definition the entry is kNoNode: the variable has no starting value. A name
    // assigned several times was skipped above and takes one slot.
    plan_.variableInitial.push_back(plan_.definition[symbol]);
    plan_.kinds[symbol] = SymbolKind::kVariable;
    plan_.slot[symbol] = plan_.variableCount++;
  }
  return true;
}

// Appends one duration item. A fixed length is turned into microseconds here: an amount of 16 in
// units of 564 us becomes 9024. A name that depends on a parameter or variable keeps its
// expression, with us holding the length of one unit to multiply by.
bool PlanBuilder::LayDuration(const IrpDuration& duration, PlanItems& out) {
  PlanItem item;
  const double multiplier = irp_.MicrosecondsPer(duration.unit);
  // Written as a negation so that a NaN multiplier is refused along with zero and negative ones.
  if (!(multiplier > 0)) return Fail("a duration in periods without a carrier");
  std::int64_t constant = 0;
  if (duration.name == kNoNode || Constant(duration.name, constant)) {
    item.us =
        (duration.name == kNoNode ? duration.amount : static_cast<double>(constant)) * multiplier;
    item.step = duration.kind == IrpDurationKind::kFlash ? PlanStep::kFlash
                : duration.kind == IrpDurationKind::kGap ? PlanStep::kGap
                                                         : PlanStep::kExtent;
  } else {
    // PlanStep has no variable form of an extent, so an extent must come out constant here.
    if (duration.kind == IrpDurationKind::kExtent) return Fail("an extent of a variable");
    item.step = duration.kind == IrpDurationKind::kFlash ? PlanStep::kVariableFlash
                                                         : PlanStep::kVariableGap;
    item.us = multiplier;
    item.expr = duration.name;
  }
  out.push_back(item);
  return true;
}

// Appends a field to plan_.fields and refers to it from out. The binding is chosen from the most
// direct to the least: constant, bare parameter, parameter times a power of two, then any other
// expression.
bool PlanBuilder::AddField(const IrpBitField& field, int scope, PlanItems& out) {
  if (scope < 0) return Fail("a bit field outside any bit spec");
  PlanField plan;
  std::int64_t width = 0;
  std::int64_t shift = 0;
  if (!Constant(field.width, width) || width < 1 || width > kMaxFieldBits)
    return Fail("a bit field's width must be a constant of 1 to 64");
  if (field.shift != kNoNode && (!Constant(field.shift, shift) || shift < 0 || shift > 63))
    return Fail("a bit field's shift must be a constant of 0 to 63");
  plan.width = static_cast<std::int32_t>(width);
  plan.shift = static_cast<std::int32_t>(shift);
  plan.complemented = field.complemented;
  plan.reversed = field.reversed;
  plan.expr = field.value;
  const IrpNode& value = irp_.nodes[static_cast<std::size_t>(field.value)];
  // The parameter index when the node is a bare parameter name, otherwise -1. The kind must be
  // tested because slot also numbers variables, from 0 as well, and the two would be confused.
  auto parameterOf = [&](int node) {
    const IrpNode& n = irp_.nodes[static_cast<std::size_t>(node)];
    if (n.op != IrpOp::kName) return -1;
    const auto symbol = static_cast<std::size_t>(n.number);
    return plan_.kinds[symbol] == SymbolKind::kParameter ? plan_.slot[symbol] : -1;
  };
  std::int64_t factor = 0;
  plan.binding = FieldBinding::kExpression;
  if (Constant(field.value, plan.constant)) {
    plan.binding = FieldBinding::kConstant;
    // The last argument stays false whatever field.reversed says; the reversal is recorded in
    // plan.reversed alone.
    plan.sentConstant = static_cast<std::uint64_t>(
        BitFieldValue(plan.constant, plan.width, plan.shift, plan.complemented, false));
  } else if (parameterOf(field.value) >= 0) {
    plan.binding = FieldBinding::kParameter;
    plan.parameter = parameterOf(field.value);
  } else if ((value.op == IrpOp::kMultiply || value.op == IrpOp::kShiftLeft) &&
             parameterOf(value.a) >= 0 && Constant(value.b, factor) && factor > 0 &&
             (value.op == IrpOp::kMultiply || factor < 63)) {
    // P * 2^k or P << k: the parameter's bits k places up.
    int scale = 0;
    // For P * 8 the loop stops at scale 3, where 1 << 3 equals 8, and the field is bound as
    // scaled. For P * 6 it also stops at 3, but 8 is not 6, so the field stays an expression. P <<
    // 3 takes its scale directly. The parameter must be the left operand: 8 * P stays an
    // expression.
    if (value.op == IrpOp::kShiftLeft) {
      scale = static_cast<int>(factor);
    } else {
      while (scale < 62 && (std::int64_t{1} << scale) < factor) ++scale;
    }
    if (value.op == IrpOp::kShiftLeft || (std::int64_t{1} << scale) == factor) {
      plan.binding = FieldBinding::kScaledParameter;
      plan.parameter = parameterOf(value.a);
      plan.scale = scale;
    }
  }
  if (plan.binding == FieldBinding::kExpression)
    plan.needs = ParametersRead(irp_, plan_, field.value);
  // Adjacent fields of one bit spec are one run of bits: symbols of several
  // bits may straddle two fields.
  const auto index = static_cast<std::int32_t>(plan_.fields.size());
  // Every laying adds an entry, so a tree field that occurs in both the intro and the repeat has
  // two, and the list can outgrow the room reserved for it.
  plan_.fields.push_back(plan);
  // An item names its run by first and count alone, so a field may join only if its index comes
  // right after the run. A run with first 4 and count 1 takes in field 5 and becomes count 2; a
  // duration or frame start in between begins a new run.
  if (!out.empty() && out.back().step == PlanStep::kBits && out.back().bitspec == scope &&
      out.back().first + out.back().count == index) {
    ++out.back().count;
    return true;
  }
  PlanItem item;
  item.step = PlanStep::kBits;
  item.first = index;
  item.count = 1;
  item.bitspec = scope;
  out.push_back(item);
  return true;
}

// Walks a range of items rather than a whole list, so that Build can lay just the part of a stream
// before or after the held one. Nested streams and variations recurse with the same part,
// appending to the same list.
bool PlanBuilder::Lay(const IrpItem* begin, const IrpItem* end, Part part, int scope,
                      PlanItems& out) {
  for (const IrpItem* at = begin; at != end; ++at) {
    const IrpItem& item = *at;
    const auto index = static_cast<std::size_t>(item.index);
    switch (item.kind) {
      case IrpItemKind::kDuration:
        if (!LayDuration(irp_.durations[index], out)) return false;
        break;
      case IrpItemKind::kBitField:
        if (!AddField(irp_.bitFields[index], scope, out)) return false;
        break;
      case IrpItemKind::kAssignment: {
        const IrpAssignment& assignment = irp_.assignments[index];
        const auto symbol = static_cast<std::size_t>(assignment.symbol);
        if (plan_.kinds[symbol] != SymbolKind::kVariable) break;
        PlanItem step;
        step.step = PlanStep::kAssign;
        step.symbol = assignment.symbol;
        step.expr = assignment.value;
        out.push_back(step);
        break;
      }
      case IrpItemKind::kStream:
        if (!LayStream(item.index, part, scope, out)) return false;
        break;
      case IrpItemKind::kVariation: {
        const auto& alternatives = irp_.variations[index].alternatives;
        // The intro takes alternative 0, the repeat 1 and the ending 2, or the last one there is.
        // With two alternatives the ending therefore takes the same one as the repeat. The clamp
        // relies on a variation having at least one alternative.
        const std::size_t wanted = part == Part::kIntro ? 0 : part == Part::kRepeat ? 1 : 2;
        const std::size_t chosen = wanted < alternatives.size() ? wanted : alternatives.size() - 1;
        if (!Lay(alternatives[chosen], part, scope, out)) return false;
        break;
      }
    }
  }
  return true;
}

bool PlanBuilder::LayStream(int stream, Part part, int scope, PlanItems& out) {
  const IrpStream& s = irp_.streams[static_cast<std::size_t>(stream)];
  // Build lays the held stream's items itself, without coming through here, so an open-ended
  // repeat met at this point is one the plan has no list for.
  if (s.repeat == IrpRepeat::kStar || s.repeat == IrpRepeat::kPlus)
    return Fail("more than one part sent while the key is held");
  int inner = scope;
  if (s.bitspec != kNoNode) {
    inner = CompileBitspec(s.bitspec, scope);
    if (inner < 0) return false;
  }
  // A fixed number of repeats is written out in full, copy after copy, so no loop is left in the
  // plan.
  const int times = s.repeat == IrpRepeat::kTimes ? s.times : 1;
  for (int t = 0; t < times; ++t) {
    // A stream of its own starts a frame; the few items sent with a bit
    // spec of their own (RC6's trailer bit) are part of the frame around them.
    if (s.bitspec == kNoNode) {
      PlanItem origin;
      origin.step = PlanStep::kOrigin;
      out.push_back(origin);
    }
    if (!Lay(s.items, part, inner, out)) return false;
  }
  return true;
}

// Turns constant items (durations, bit fields of constants in an outer bit
// spec of constant symbols) into signed durations.
bool PlanBuilder::RenderConstant(const PlanItems& items, std::vector<float>& durations) {
  // Adds a duration, positive for a mark and negative for a space, merging it with the last one
  // when the signs agree: 500, -500, -1000 becomes 500, -1500.
  auto push = [&](double signedUs) {
    if (!durations.empty() && (durations.back() > 0) == (signedUs > 0)) {
      durations.back() = static_cast<float>(durations.back() + signedUs);
    } else {
      durations.push_back(static_cast<float>(signedUs));
    }
  };
  for (const PlanItem& item : items) {
    if (item.step == PlanStep::kFlash) {
      push(item.us);
    } else if (item.step == PlanStep::kGap) {
      push(-item.us);
    } else if (item.step == PlanStep::kBits) {
      // The bits inside a symbol are sent with the enclosing bit spec, which is compiled earlier,
      // so its durations can be read here.
      const PlanBitspec& bitspec = plan_.bitspecs[static_cast<std::size_t>(item.bitspec)];
      if (!bitspec.constant) return false;
      // Every chunk's symbol fixed: the bits are constants.
      symbols_.clear();
      if (!ChunkSymbols(irp_, plan_, item, symbols_)) return false;
      for (const int symbol : symbols_) {
        if (symbol < 0) return false;
        for (int d = bitspec.offsets[static_cast<std::size_t>(symbol)];
             d < bitspec.offsets[static_cast<std::size_t>(symbol) + 1]; ++d)
          push(bitspec.durations[static_cast<std::size_t>(d)]);
      }
    } else if (item.step != PlanStep::kOrigin) {
      // Variable durations, extents and assignments have no fixed rendering. This is no error:
      // CompileBitspec takes the false as a sign to keep the symbols as items.
      return false;
    }
  }
  return true;
}

// Returns the index of the plan's bit spec, or -1 on failure. Each bit spec of the tree is
// compiled once, with the outer scope of the first call; later calls get the stored index.
int PlanBuilder::CompileBitspec(int bitspec, int outer) {
  // Stays valid while Lay below recurses into this method, because compiled_ is sized once in
  // Build and not resized afterwards.
  int& compiled = compiled_[static_cast<std::size_t>(bitspec)];
  if (compiled >= 0) return compiled;
  const IrpBitspec& tree = irp_.bitspecs[static_cast<std::size_t>(bitspec)];
  // chunkBits starts at 1 and grows until 2^chunkBits covers the symbols: 2 symbols give 1, 4 give
  // 2, 16 give 4. Five to eight symbols give 3, which is refused.
  PlanBitspec plan;
  while ((std::size_t{1} << plan.chunkBits) < tree.symbols.size()) ++plan.chunkBits;
  if (plan.chunkBits == 3) {
    Fail("a bit spec of 8 symbols");
    return -1;
  }
  plan.symbolItems.reserve(tree.symbols.size());
  for (const IrpItems& symbol : tree.symbols) {
    plan.symbolItems.emplace_back();
    plan.symbolItems.back().reserve(symbol.size());
    // Bit fields inside a symbol belong to the enclosing bit spec, hence outer as the scope. At
    // the top level outer is -1 and AddField refuses them.
    if (!Lay(symbol, Part::kIntro, outer, plan.symbolItems.back())) return -1;
  }
  // Each symbol rendered on its own, so that the durations of neighbouring
  // symbols never merge in the list.
  plan.offsets.reserve(tree.symbols.size() + 1);
  plan.durations.reserve(2 * tree.symbols.size());  // a mark and a space each, most often
  // Offsets hold one entry more than there are symbols, so symbol k ends where k + 1 begins.
  // Symbols 564, -564 and 564, -1692 give offsets 0, 2, 4.
  plan.offsets.assign(1, 0);
  for (const PlanItems& items : plan.symbolItems) {
    rendered_.clear();
    if (!RenderConstant(items, rendered_)) {
      plan.constant = false;
      break;
    }
    plan.durations.insert(plan.durations.end(), rendered_.begin(), rendered_.end());
    plan.offsets.push_back(static_cast<std::int32_t>(plan.durations.size()));
  }
  if (plan.constant) {
    // Swapping with an empty list releases the memory, which clear() would keep. The symbols now
    // live in durations; fields laid for them remain in plan_.fields.
    std::vector<PlanItems>().swap(plan.symbolItems);
    plan.opensWithMark = false;
    plan.opensWithSpace = false;
    for (std::size_t k = 0; k + 1 < plan.offsets.size(); ++k) {
      // A symbol that sends nothing has no first duration; reading one would take the next
      // symbol's or run past the end.
      if (plan.offsets[k + 1] == plan.offsets[k]) continue;
      const bool mark = plan.durations[static_cast<std::size_t>(plan.offsets[k])] > 0;
      (mark ? plan.opensWithMark : plan.opensWithSpace) = true;
    }
    // Holds only if every symbol is exactly one mark followed by one space. Symbols 500, -500 and
    // -500, 500 fail on the second, and with them both opening flags above are true.
    plan.pairs = true;
    for (std::size_t k = 0; k + 1 < plan.offsets.size(); ++k) {
      const auto from = static_cast<std::size_t>(plan.offsets[k]);
      plan.pairs = plan.pairs && plan.offsets[k + 1] - plan.offsets[k] == 2 &&
                   plan.durations[from] > 0 && plan.durations[from + 1] < 0;
    }
  } else {
    // Rendering may have stopped after some symbols had been added, so the partial lists are
    // dropped and symbolItems alone describes the bit spec.
    plan.durations.clear();
    plan.offsets.clear();
    for (const PlanItems& items : plan.symbolItems)
      for (const PlanItem& item : items)
        if (item.step == PlanStep::kBits || item.step == PlanStep::kExtent ||
            item.step == PlanStep::kOrigin) {
          Fail("a bit spec whose symbols vary and send bit fields");
          return -1;
        }
    // How each symbol opens: its first duration's sign.
    plan.opensWithMark = false;
    plan.opensWithSpace = false;
    for (const PlanItems& items : plan.symbolItems)
      for (const PlanItem& item : items) {
        // Assignments send nothing, so the search goes on to the symbol's first real duration and
        // stops there.
        if (item.step == PlanStep::kAssign) continue;
        const bool mark = item.step == PlanStep::kFlash || item.step == PlanStep::kVariableFlash;
        (mark ? plan.opensWithMark : plan.opensWithSpace) = true;
        break;
      }
  }
  // Added only when complete: bit specs compiled while the symbols were laid have been pushed by
  // now, so an index taken earlier would be wrong.
  plan_.bitspecs.push_back(std::move(plan));
  compiled = static_cast<int>(plan_.bitspecs.size()) - 1;
  return compiled;
}

// Fills the whole plan. Symbols come first, then the top bit spec, then the lists in the order
// intro, repeat, ending.
bool PlanBuilder::Build() {
  if (!(irp_.UnitUs() > 0)) return Fail("a unit of no length");
  if (!ClassifySymbols()) return false;
  compiled_.assign(irp_.bitspecs.size(), -1);
  int top = -1;
  if (irp_.topBitspec != kNoNode) {
    top = CompileBitspec(irp_.topBitspec, -1);
    if (top < 0) return Fail(error_.empty() ? "the bit spec cannot be laid out" : error_);
  }
  std::vector<std::pair<int, int>> path;
  // The path leads from the outside in to the held stream. Each entry pairs a stream with the
  // position, among its items, of the one that leads further in.
  repeatStream_ = irp_.HeldStream(path);
  if (repeatStream_ == kNoNode) {
    // Sent once: the whole protocol is the intro.
    plan_.recurring = true;
    if (!LayStream(irp_.body, Part::kIntro, top, plan_.intro)) return false;
    plan_.introSends = true;
    FindPlanFacts(irp_, plan_);
    return true;
  }
  // The scope of bit specs along the path, and the items before and after it.
  std::vector<int> scopes;
  int scope = top;
  for (const auto& [stream, child] : path) {
    const IrpStream& s = irp_.streams[static_cast<std::size_t>(stream)];
    // A stream around the held part is split into a piece before and a piece after it, which works
    // only if it is sent once.
    if (s.repeat != IrpRepeat::kOnce) return Fail("a repeated stream around the repeat part");
    if (s.bitspec != kNoNode) scope = CompileBitspec(s.bitspec, scope);
    // A negative scope is a failure only when this stream has a bit spec of its own. Otherwise it
    // just means that none is in force yet, and AddField refuses bit fields if any turn up.
    if (scope < 0 && s.bitspec != kNoNode) return false;
    scopes.push_back(scope);
    PlanItem origin;
    origin.step = PlanStep::kOrigin;
    plan_.intro.push_back(origin);
    if (!Lay(s.items.data(), s.items.data() + child, Part::kIntro, scope, plan_.intro))
      return false;
  }
  const IrpStream& held = irp_.streams[static_cast<std::size_t>(repeatStream_)];
  int heldScope = scope;
  if (held.bitspec != kNoNode) heldScope = CompileBitspec(held.bitspec, scope);
  if (heldScope < 0 && held.bitspec != kNoNode) return false;
  PlanItem origin;
  origin.step = PlanStep::kOrigin;
  // With a plus the first copy is certain, so it goes into the intro with the first alternatives;
  // the repeat list then describes the further copies. With other repeats the intro ends before
  // the held part.
  if (held.repeat == IrpRepeat::kPlus) {
    plan_.repeatInIntro = true;
    plan_.intro.push_back(origin);
    if (!Lay(held.items, Part::kIntro, heldScope, plan_.intro)) return false;
  }
  plan_.repeat.push_back(origin);
  if (!Lay(held.items, Part::kRepeat, heldScope, plan_.repeat)) return false;
  // The last copy of the held stream is laid separately when it differs from the repeats, and
  // comes before whatever follows the stream.
  if (irp_.HasLastFrameAlternative(held.items)) {
    plan_.ending.push_back(origin);
    if (!Lay(held.items, Part::kEnding, heldScope, plan_.ending)) return false;
  }
  // Goes from the innermost stream outwards, the order in which the remaining items are sent. In a
  // stream of 5 items whose path goes through item 2, items 3 and 4 are laid, in the bit spec
  // scope saved for that level.
  for (std::size_t level = path.size(); level-- > 0;) {
    const IrpStream& s = irp_.streams[static_cast<std::size_t>(path[level].first)];
    const IrpItem* after = s.items.data() + path[level].second + 1;
    const IrpItem* end = s.items.data() + s.items.size();
    if (after == end) continue;
    plan_.ending.push_back(origin);
    if (!Lay(after, end, Part::kEnding, scopes[level], plan_.ending)) return false;
  }
  // An ending of assignments alone sends nothing.
  if (!Sends(plan_.ending)) plan_.ending.clear();
  plan_.introSends = Sends(plan_.intro);
  FindPlanFacts(irp_, plan_);
  return true;
}

// Adds the parameters below expr to needs. It follows definitions to their expressions, and the
// depth limit ends the walk when definitions refer to each other in a circle.
void CollectRead(const IrpProtocol& irp, const DecodePlan& plan, int expr, std::uint64_t& needs,
                 int depth) {
  if (expr < 0 || depth > kMaxEvaluationDepth) return;
  const IrpNode& node = irp.nodes[static_cast<std::size_t>(expr)];
  if (node.op == IrpOp::kName) {
    const auto symbol = static_cast<std::size_t>(node.number);
    switch (plan.kinds[symbol]) {
      case SymbolKind::kParameter:
        needs |= std::uint64_t{1} << plan.slot[symbol];
        break;
      case SymbolKind::kVariable:
        // Variables have no bit: the mask is indexed by parameter, and a variable's slot would
        // name some unrelated parameter.
        break;
      case SymbolKind::kDefinition:
        CollectRead(irp, plan, plan.definition[symbol], needs, depth + 1);
        break;
      // Setting every bit also sets those from 32 up, which belong to no parameter, so such an
      // expression stays distinct from one that reads all of them.
      case SymbolKind::kUnknown:
        // A name without a value: the expression can never be evaluated.
        needs = ~std::uint64_t{0};
        break;
    }
    return;
  }
  if (node.op == IrpOp::kNumber) return;
  CollectRead(irp, plan, node.a, needs, depth + 1);
  CollectRead(irp, plan, node.b, needs, depth + 1);
  CollectRead(irp, plan, node.c, needs, depth + 1);
}

}  // namespace

// Reads plan.kinds, slot and definition, so the symbols must be classified first; AddField calls
// it in the middle of a build, when that has been done.
std::uint64_t ParametersRead(const IrpProtocol& irp, const DecodePlan& plan, int expr) {
  std::uint64_t needs = 0;
  CollectRead(irp, plan, expr, needs, 0);
  return needs;
}

namespace {

// Empties the plan's lists (keeping the room they hold) and sets the rest as
// a new plan has it.
void ClearPlan(DecodePlan& plan) {
  // Swapped into a new plan emptied, so that a plan compiled again and again
  // into the same one grows its lists once.
  DecodePlan fresh;
  // A list added to DecodePlan needs a line here to keep its room; without one it still comes out
  // empty, as in a new plan.
  HandOverRoom(plan.intro, fresh.intro);
  HandOverRoom(plan.repeat, fresh.repeat);
  HandOverRoom(plan.ending, fresh.ending);
  HandOverRoom(plan.fields, fresh.fields);
  HandOverRoom(plan.bitspecs, fresh.bitspecs);
  HandOverRoom(plan.parameters, fresh.parameters);
  HandOverRoom(plan.kinds, fresh.kinds);
  HandOverRoom(plan.slot, fresh.slot);
  HandOverRoom(plan.definition, fresh.definition);
  HandOverRoom(plan.variableInitial, fresh.variableInitial);
  plan = std::move(fresh);
}

}  // namespace

// The plan is cleared before anything else, so nothing of an earlier protocol remains. After a
// false return it holds whatever was laid before the failure and is not a usable plan.
bool CompileDecodePlan(const IrpProtocol& irp, DecodePlan& plan, std::string& error) {
  ClearPlan(plan);
  // A field of the plan for every bit field of the tree.
  plan.fields.reserve(irp.bitFields.size());
  plan.parameters.reserve(irp.parameters.size());
  PlanBuilder builder(irp, plan, error);
  return builder.Build();
}
