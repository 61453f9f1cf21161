#pragma once
// Bounds on what every code a plan matches holds, so that the decoder rules
// a row out before it runs the matcher: the durations the codes open with
// and the longest mark and space. Found the first time a code is looked at
// that closely for the row.
#include <cstdint>
#include <vector>

#include "extended/decode_plan.h"
#include "extended/irp_syntax.h"

// The duration at index of what the plan sends lasts from minUs to maxUs
// microseconds (maxUs infinite: what follows may add to it).
struct PlanRun {
  std::int32_t index = 0;
  double minUs = 0;
  double maxUs = 0;
};

struct PlanBounds {
  // Durations every sequence the plan matches opens with (mark first), as
  // far as they follow from the plan alone: the constant durations, the
  // bits of constants and of parameters of one value, the spaces that
  // extents leave, in the order of their index. Left out: a duration that
  // is just one of the symbols' of bits read from the code (the matcher
  // tells those by the symbols) and what comes after a bit spec whose
  // symbols send different patterns of marks and spaces. (The code's last
  // duration, which may run on, is matched by none of them.)
  std::vector<PlanRun> leadRuns;
  // No mark the plan sends lasts longer, and no space but the code's last
  // (infinite: no bound is known).
  double longestMarkUs = 0;
  double longestSpaceUs = 0;
};

void FindPlanBounds(const IrpProtocol& irp, const DecodePlan& plan, PlanBounds& bounds);
