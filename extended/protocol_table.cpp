#include "extended/protocol_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool StartsWithWord(std::string_view text, std::string_view word, std::string_view& rest) {
  if (text.substr(0, word.size()) != word) return false;
  if (text.size() > word.size() && text[word.size()] != ' ') return false;
  rest = Trim(text.substr(word.size()));
  return true;
}

bool Number(std::string_view text, double& value) {
  const std::string copy(Trim(text));
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size();
}

// Whether every name in the expression is one of the protocol's parameters.
bool OnlyParameters(const IrpProtocol& irp, int node) {
  if (node < 0) return true;
  const IrpNode& n = irp.nodes[static_cast<std::size_t>(node)];
  if (n.op == IrpOp::kName && irp.FindParameter(static_cast<int>(n.number)) == nullptr)
    return false;
  return OnlyParameters(irp, n.a) && OnlyParameters(irp, n.b) && OnlyParameters(irp, n.c);
}

// A row's name hashed (FNV-1a), so that a look-up by name compares the
// text of few rows.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// A list of numbers hashed (FNV-1a over their bits; -0 as 0, which it
// equals).
std::uint64_t KeyHash(const std::vector<double>& key) {
  std::uint64_t hash = 14695981039346656037u;
  for (const double value : key) {
    const double plain = value + 0.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &plain, sizeof bits);
    hash = (hash ^ bits) * 1099511628211u;
  }
  return hash;
}

// The options of a row, separated by semicolons, each trimmed; false as
// soon as visit is.
template <typename Visit>
bool ForEachOption(std::string_view options, Visit visit) {
  for (std::size_t at = 0; at <= options.size();) {
    const std::size_t semicolon = options.find(';', at);
    const std::size_t end = semicolon == std::string_view::npos ? options.size() : semicolon;
    if (!visit(Trim(options.substr(at, end - at)))) return false;
    at = end + 1;
  }
  return true;
}

bool IsFieldOption(std::string_view option, std::string_view& name) {
  return StartsWithWord(option, "device", name) || StartsWithWord(option, "subdevice", name) ||
         StartsWithWord(option, "function", name);
}

// Sets the row's options as a new row has them; its lists keep their room.
void ResetRow(ExtendedProtocol& protocol) {
  ExtendedProtocol fresh;
  fresh.name.swap(protocol.name);
  fresh.irpText.swap(protocol.irpText);
  fresh.irp = std::move(protocol.irp);
  fresh.plan = std::move(protocol.plan);
  fresh.prefers.swap(protocol.prefers);
  fresh.prefers.clear();
  protocol = std::move(fresh);
}

// Moves the items of from into to, made of its exact size.
template <typename T>
void MoveExact(std::vector<T>& from, std::vector<T>& to) {
  to.reserve(from.size());
  for (T& item : from) to.push_back(std::move(item));
  from.clear();
}

// Keeps a copy of the row read, every list of its exact size. The lists of
// lists are moved (their own lists are of their exact size already); the
// rest is copied, so that the row read keeps the room of its lists.
void KeepRow(ExtendedProtocol& work, std::vector<ExtendedProtocol>& rows) {
  std::vector<IrpStream> streams;
  std::vector<IrpBitspec> bitspecs;
  std::vector<IrpVariation> variations;
  std::vector<PlanBitspec> planBitspecs;
  streams.swap(work.irp.streams);
  bitspecs.swap(work.irp.bitspecs);
  variations.swap(work.irp.variations);
  planBitspecs.swap(work.plan.bitspecs);
  rows.push_back(work);
  ExtendedProtocol& row = rows.back();
  MoveExact(streams, row.irp.streams);
  MoveExact(bitspecs, row.irp.bitspecs);
  MoveExact(variations, row.irp.variations);
  MoveExact(planBitspecs, row.plan.bitspecs);
  streams.swap(work.irp.streams);
  bitspecs.swap(work.irp.bitspecs);
  variations.swap(work.irp.variations);
  planBitspecs.swap(work.plan.bitspecs);
}

int ParameterIndex(const ExtendedProtocol& protocol, std::string_view name) {
  const int symbol = protocol.irp.FindSymbol(name);
  if (symbol < 0 || protocol.plan.kinds[static_cast<std::size_t>(symbol)] != SymbolKind::kParameter)
    return -1;
  return protocol.plan.slot[static_cast<std::size_t>(symbol)];
}

}  // namespace

ExtendedProtocolTable::ExtendedProtocolTable(std::string_view text) {
  // A row starts on every line that starts with neither a blank nor #.
  std::size_t starts = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char first = text[at];
    starts += first != ' ' && first != '\t' && first != '#' && first != '\n' ? 1 : 0;
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  rows_.reserve(starts);
  nameHashes_.reserve(starts);
  // The rows by name, in an open-addressed index at most half full (rows of
  // one name found in the order they were read). The count above misses a
  // row that starts on a line led by a blank: the index grows for it.
  auto insert = [&](std::size_t r) {
    const std::size_t mask = nameIndex_.size() - 1;
    std::size_t slot = nameHashes_[r] & mask;
    while (nameIndex_[slot] >= 0) slot = (slot + 1) & mask;
    nameIndex_[slot] = static_cast<std::int32_t>(r);
  };
  auto index = [&](std::size_t slots) {
    nameIndex_.assign(slots, -1);
    for (std::size_t r = 0; r < rows_.size(); ++r) insert(r);
  };
  std::size_t slots = 2;
  while (slots < 2 * starts) slots *= 2;
  index(slots);
  std::string row;
  int rowLine = 0;
  int line = 0;
  // Every row is read into this one, the reader keeping what it needs in
  // room; both keep the room of their lists from row to row.
  ExtendedProtocol work;
  IrpReadingRoom room;
  auto finish = [&]() {
    if (Trim(row).empty()) return;
    std::string error;
    ResetRow(work);
    if (ReadRow(row, work, room, error)) {
      KeepRow(work, rows_);
      nameHashes_.push_back(NameHash(work.name));
      if (2 * rows_.size() > nameIndex_.size()) {
        index(2 * nameIndex_.size());
      } else {
        insert(rows_.size() - 1);
      }
    } else {
      errors_.push_back("line " + std::to_string(rowLine) + ": " + error);
    }
    row.clear();
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view current = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line;
    const std::string_view trimmed = Trim(current);
    if (!trimmed.empty() && trimmed.front() == '#') continue;
    if (!current.empty() && (current.front() == ' ' || current.front() == '\t') && !row.empty()) {
      row += ' ';
      row += trimmed;
      continue;
    }
    finish();
    row.assign(trimmed);
    rowLine = line;
  }
  finish();
  LinkPreferences();
  ShareSignatures();
}

// Rows whose bit specs send the same symbols within the same tolerances
// read the same bits from a code: one signature each, so that a code's
// symbols are read once for all of them. A signature is the bit spec's
// offsets, durations and tolerances in one list, numbered in the order
// first met.
void ExtendedProtocolTable::ShareSignatures() {
  std::vector<double> keys;           // every signature's list, one after the other
  std::vector<std::size_t> keyEnds;   // by signature: where its list ends in keys
  std::vector<std::uint64_t> hashes;  // by signature: its list's hash
  std::vector<double> key;
  for (ExtendedProtocol& protocol : rows_) {
    for (PlanBitspec& bitspec : protocol.plan.bitspecs) {
      if (!bitspec.constant) continue;
      key.assign(bitspec.offsets.begin(), bitspec.offsets.end());
      key.insert(key.end(), bitspec.durations.begin(), bitspec.durations.end());
      key.push_back(protocol.relativeTolerance);
      key.push_back(protocol.absoluteToleranceUs);
      const std::uint64_t hash = KeyHash(key);
      std::size_t signature = 0;
      for (std::size_t from = 0; signature < keyEnds.size(); from = keyEnds[signature++])
        if (hashes[signature] == hash && keyEnds[signature] - from == key.size() &&
            std::equal(key.begin(), key.end(), keys.begin() + static_cast<std::ptrdiff_t>(from)))
          break;
      if (signature == keyEnds.size()) {
        keys.insert(keys.end(), key.begin(), key.end());
        keyEnds.push_back(keys.size());
        hashes.push_back(hash);
      }
      bitspec.signature = static_cast<std::int32_t>(signature);
      if (!bitspec.pairs) continue;
      // The durations equal to a symbol's: within the absolute tolerance or
      // the relative one of the longer.
      const double relative = protocol.relativeTolerance;
      const double absolute = protocol.absoluteToleranceUs;
      bitspec.pairRanges.clear();
      bitspec.pairRanges.reserve(2 * bitspec.durations.size());
      for (float d : bitspec.durations) {
        const double us = d > 0 ? d : -d;
        bitspec.pairRanges.push_back(std::min(us - absolute, us * (1 - relative)));
        bitspec.pairRanges.push_back(std::max(us + absolute, us / (1 - relative)));
      }
    }
  }
  signatures_ = static_cast<int>(keyEnds.size());
  // The rows using each signature, each row counted once.
  struct Users {
    int count;
    std::size_t last;  // the row counted last
  };
  std::vector<Users> users(keyEnds.size(), Users{0, rows_.size()});
  for (std::size_t r = 0; r < rows_.size(); ++r)
    for (const PlanBitspec& bitspec : rows_[r].plan.bitspecs) {
      if (bitspec.signature < 0) continue;
      Users& of = users[static_cast<std::size_t>(bitspec.signature)];
      if (of.last == r) continue;
      of.last = r;
      ++of.count;
    }
  for (ExtendedProtocol& protocol : rows_)
    for (PlanBitspec& bitspec : protocol.plan.bitspecs)
      bitspec.shared =
          bitspec.signature >= 0 && users[static_cast<std::size_t>(bitspec.signature)].count > 1;
}

bool ExtendedProtocolTable::ReadRow(std::string_view row, ExtendedProtocol& protocol,
                                    IrpReadingRoom& room, std::string& error) {
  const std::size_t equals = row.find(" = ");
  if (equals == std::string_view::npos) {
    error = "a row is NAME = IRP";
    return false;
  }
  protocol.name.assign(Trim(row.substr(0, equals)));
  // The IRP, then the options, separated by semicolons (no IRP holds one).
  const std::string_view rest = row.substr(equals + 3);
  const std::size_t semicolon = rest.find(';');
  const std::string_view options =
      semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
  protocol.irpText.assign(Trim(rest.substr(0, semicolon)));
  if (!ParseIrp(protocol.irpText, protocol.irp, error, room)) {
    error = protocol.name + ": " + error;
    return false;
  }
  if (Find(protocol.name) >= 0) {
    error = protocol.name + ": a second row of that name";
    return false;
  }
  // The options first: their expressions may name parameters the plan needs
  // to know of.
  const bool hasOptions = semicolon != std::string_view::npos;
  if (hasOptions && !ForEachOption(options, [&](std::string_view option) {
        std::string_view name;
        return IsFieldOption(option, name) || ReadOption(option, protocol, error);
      })) {
    error = protocol.name + ": " + error;
    return false;
  }
  if (!CompileDecodePlan(protocol.irp, protocol.plan, error)) {
    error = protocol.name + ": " + error;
    return false;
  }
  protocol.device = ParameterIndex(protocol, "D");
  protocol.subdevice = ParameterIndex(protocol, "S");
  protocol.function = ParameterIndex(protocol, "F");
  return !hasOptions || ForEachOption(options, [&](std::string_view option) {
    std::string_view name;
    if (!IsFieldOption(option, name)) return true;
    const bool device = StartsWithWord(option, "device", name);
    const bool subdevice = !device && StartsWithWord(option, "subdevice", name);
    if (!device && !subdevice) StartsWithWord(option, "function", name);
    const int index = ParameterIndex(protocol, name);
    if (index < 0) {
      error = protocol.name + ": no parameter " + std::string(name);
      return false;
    }
    (device ? protocol.device : subdevice ? protocol.subdevice : protocol.function) = index;
    return true;
  });
}

bool ExtendedProtocolTable::ReadOption(std::string_view option, ExtendedProtocol& protocol,
                                       std::string& error) {
  std::string_view value;
  double number = 0;
  if (option == "decode-only") {
    protocol.decodeOnly = true;
  } else if (option == "reject-repeatless") {
    protocol.rejectRepeatless = true;
  } else if (option == "no-carrier-check") {
    protocol.carrierChecked = false;
  } else if (StartsWithWord(option, "relative-tolerance", value) && Number(value, number) &&
             number > 0 && number < 1) {
    protocol.relativeTolerance = number;
  } else if (StartsWithWord(option, "absolute-tolerance", value) && Number(value, number) &&
             number >= 0) {
    protocol.absoluteToleranceUs = number;
  } else if (StartsWithWord(option, "carrier-tolerance", value) && Number(value, number) &&
             number >= 0) {
    protocol.carrierToleranceHz = number;
  } else if (StartsWithWord(option, "minimum-lead-out", value) && Number(value, number) &&
             number >= 0) {
    protocol.minimumLeadOutUs = number;
  } else if (StartsWithWord(option, "carrier-range", value)) {
    const std::size_t dots = value.find("..");
    double low = 0;
    double high = 0;
    if (dots == std::string_view::npos || !Number(value.substr(0, dots), low) ||
        !Number(value.substr(dots + 2), high) || low > high || high <= 0) {
      error = "carrier-range LO..HI";
      return false;
    }
    protocol.carrierMinHz = low;
    protocol.carrierMaxHz = high;
  } else if (StartsWithWord(option, "prefer", value) && !value.empty()) {
    ExtendedPreference preference;
    const std::size_t when = value.find(" when ");
    preference.name = std::string(Trim(value.substr(0, when)));
    if (when != std::string_view::npos) {
      preference.condition = ParseIrpExpression(value.substr(when + 6), protocol.irp, error);
      if (preference.condition == kNoNode) return false;
      if (!OnlyParameters(protocol.irp, preference.condition)) {
        error = "a condition names what is not a parameter";
        return false;
      }
    }
    protocol.prefers.push_back(std::move(preference));
  } else {
    error = "unknown option '" + std::string(option) + "'";
    return false;
  }
  return true;
}

void ExtendedProtocolTable::LinkPreferences() {
  for (ExtendedProtocol& protocol : rows_)
    for (ExtendedPreference& preference : protocol.prefers) preference.row = Find(preference.name);
  // The rows each row drops whatever its parameters: its own unconditional
  // preferences and theirs, kMaxPreferenceDepth links deep.
  std::vector<std::int32_t> level;
  std::vector<std::int32_t> next;
  std::vector<std::int32_t> reached;  // the rows seen from this one
  std::vector<bool> seen(rows_.size(), false);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const auto& prefers = rows_[r].prefers;
    if (std::none_of(prefers.begin(), prefers.end(), [](const ExtendedPreference& preference) {
          return preference.row >= 0 && preference.condition == kNoNode;
        }))
      continue;
    level.assign(1, static_cast<std::int32_t>(r));
    reached.clear();
    for (int depth = 0; depth < kMaxPreferenceDepth && !level.empty(); ++depth) {
      next.clear();
      for (std::int32_t from : level) {
        for (const ExtendedPreference& preference : rows_[static_cast<std::size_t>(from)].prefers) {
          if (preference.row < 0 || preference.condition != kNoNode) continue;
          if (seen[static_cast<std::size_t>(preference.row)]) continue;
          seen[static_cast<std::size_t>(preference.row)] = true;
          reached.push_back(preference.row);
          next.push_back(preference.row);
        }
      }
      level.swap(next);
    }
    for (const std::int32_t row : reached) seen[static_cast<std::size_t>(row)] = false;
    reached.erase(std::remove(reached.begin(), reached.end(), static_cast<std::int32_t>(r)),
                  reached.end());
    std::sort(reached.begin(), reached.end());
    rows_[r].dropsAlways.assign(reached.begin(), reached.end());
  }
}

int ExtendedProtocolTable::Find(std::string_view name) const {
  const std::uint32_t hash = NameHash(name);
  const std::size_t mask = nameIndex_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::int32_t row = nameIndex_[slot];
    if (row < 0) return -1;
    const auto r = static_cast<std::size_t>(row);
    if (nameHashes_[r] == hash && rows_[r].name == name) return row;
  }
}

const ExtendedProtocolTable& ExtendedProtocols() {
  // Kept to the end of the process: nothing to free at its exit.
  static const ExtendedProtocolTable& table = *new ExtendedProtocolTable(kExtendedProtocolsText);
  return table;
}
