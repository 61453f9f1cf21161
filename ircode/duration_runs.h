#pragma once

#include <cstdint>
#include <vector>

// Appends a mark or a space of us microseconds to a signal kept as its
// durations, mark first and then alternating: a duration of the same kind as
// the last one lengthens it, and a space before the first mark is dropped
// (false: it was).
inline bool AppendDuration(std::vector<std::uint32_t>& durations, bool mark, std::uint32_t us) {
  const bool lastIsMark = durations.size() % 2 == 1;
  if (durations.empty() && !mark) return false;
  if (!durations.empty() && lastIsMark == mark) {
    durations.back() += us;
  } else {
    durations.push_back(us);
  }
  return true;
}
