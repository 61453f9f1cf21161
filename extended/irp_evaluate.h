#pragma once
// Evaluates IRP expressions over 64-bit values. A name's value comes from a
// lookup the caller gives, which may fail (a name without a value yet); so
// may a division by zero. Bit fields wider than 63 bits keep every bit.
#include <cstdint>
#include <vector>

#include "extended/irp_syntax.h"

// The mask of the width lowest bits (all bits from 64 up).
inline std::uint64_t LowBits(std::int64_t width) {
  if (width <= 0) return 0;
  return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}

// The width lowest bits of value in the opposite order.
inline std::uint64_t ReverseBits(std::uint64_t value, int width) {
  std::uint64_t reversed = 0;
  for (int i = 0; i < width; ++i) reversed |= ((value >> i) & 1) << (width - 1 - i);
  return reversed;
}

inline int BitCount(std::uint64_t value) {
  int count = 0;
  for (; value != 0; value &= value - 1) ++count;
  return count;
}

// x:width:shift, complemented first when asked.
inline std::int64_t BitFieldValue(std::int64_t x, std::int64_t width, std::int64_t shift,
                                  bool complemented, bool reversed) {
  std::uint64_t value = static_cast<std::uint64_t>(complemented ? ~x : x);
  value = shift >= 64 || shift < 0 ? 0 : value >> shift;
  value &= LowBits(width);
  if (reversed) value = ReverseBits(value, static_cast<int>(width < 64 ? width : 64));
  return static_cast<std::int64_t>(value);
}

// Expressions nest at most this deep (the reader's own bound); definitions
// that refer to each other in a circle end here too.
constexpr int kMaxEvaluationDepth = 96;

template <typename Lookup>
bool EvaluateIrp(const std::vector<IrpNode>& nodes, int index, Lookup& lookup, std::int64_t& out,
                 int depth = 0) {
  if (index < 0 || depth > kMaxEvaluationDepth) return false;
  const IrpNode& node = nodes[static_cast<std::size_t>(index)];
  if (node.op == IrpOp::kNumber) {
    out = node.number;
    return true;
  }
  if (node.op == IrpOp::kName) return lookup(static_cast<int>(node.number), out, depth + 1);
  std::int64_t a = 0;
  std::int64_t b = 0;
  if (!EvaluateIrp(nodes, node.a, lookup, a, depth + 1)) return false;
  // The operators that do not need their second operand, or only sometimes.
  switch (node.op) {
    case IrpOp::kNegate:
      out = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a));
      return true;
    case IrpOp::kComplement:
      out = ~a;
      return true;
    case IrpOp::kNot:
      out = a == 0;
      return true;
    case IrpOp::kBitCount:
      out = BitCount(static_cast<std::uint64_t>(a));
      return true;
    case IrpOp::kAnd:
      if (a == 0) return out = 0, true;
      if (!EvaluateIrp(nodes, node.b, lookup, b, depth + 1)) return false;
      out = b != 0;
      return true;
    case IrpOp::kOr:
      if (a != 0) return out = 1, true;
      if (!EvaluateIrp(nodes, node.b, lookup, b, depth + 1)) return false;
      out = b != 0;
      return true;
    case IrpOp::kBitField: {
      std::int64_t shift = 0;
      if (!EvaluateIrp(nodes, node.b, lookup, b, depth + 1)) return false;
      if (node.c != kNoNode && !EvaluateIrp(nodes, node.c, lookup, shift, depth + 1)) return false;
      out = BitFieldValue(a, b, shift, node.complemented, node.reversed);
      return true;
    }
    default:
      break;
  }
  if (!EvaluateIrp(nodes, node.b, lookup, b, depth + 1)) return false;
  const std::uint64_t ua = static_cast<std::uint64_t>(a);
  const std::uint64_t ub = static_cast<std::uint64_t>(b);
  switch (node.op) {
    case IrpOp::kShiftField:
      out = BitFieldValue(a, 64, b, node.complemented, false);
      return true;
    case IrpOp::kPower: {
      if (b < 0) return false;
      std::uint64_t power = 1;
      for (std::int64_t i = 0; i < b && i < 64; ++i) power *= ua;
      out = static_cast<std::int64_t>(power);
      return true;
    }
    case IrpOp::kMultiply:
      out = static_cast<std::int64_t>(ua * ub);
      return true;
    case IrpOp::kDivide:
    case IrpOp::kModulo:
      if (b == 0 || (a == INT64_MIN && b == -1)) return false;
      out = node.op == IrpOp::kDivide ? a / b : a % b;
      return true;
    case IrpOp::kAdd:
      out = static_cast<std::int64_t>(ua + ub);
      return true;
    case IrpOp::kSubtract:
      out = static_cast<std::int64_t>(ua - ub);
      return true;
    case IrpOp::kShiftLeft:
      out = b < 0 || b >= 64 ? 0 : static_cast<std::int64_t>(ua << b);
      return true;
    case IrpOp::kShiftRight:
      out = b < 0 || b >= 64 ? 0 : static_cast<std::int64_t>(ua >> b);
      return true;
    case IrpOp::kLess:
      out = a < b;
      return true;
    case IrpOp::kLessEqual:
      out = a <= b;
      return true;
    case IrpOp::kGreater:
      out = a > b;
      return true;
    case IrpOp::kGreaterEqual:
      out = a >= b;
      return true;
    case IrpOp::kEqual:
      out = a == b;
      return true;
    case IrpOp::kNotEqual:
      out = a != b;
      return true;
    case IrpOp::kBitAnd:
      out = a & b;
      return true;
    case IrpOp::kBitXor:
      out = a ^ b;
      return true;
    case IrpOp::kBitOr:
      out = a | b;
      return true;
    default:
      return false;
  }
}
