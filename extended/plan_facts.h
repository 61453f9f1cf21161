#pragma once
// What is known of a laid-out plan before any code is matched: the first
// mark it sends, how many durations its parts send (for plans whose every
// symbol sends the same pattern of marks and spaces) and what may follow
// each run of bits. (The bounds of plan_bounds.h are found by the decoder,
// for the rows a code gets that far with.)
#include <vector>

#include "extended/decode_plan.h"
#include "extended/irp_syntax.h"

void FindPlanFacts(const IrpProtocol& irp, DecodePlan& plan);

// The symbol of each chunk of a run of bits when its bits are all fixed,
// else -1; false when the fields do not fill whole chunks. With oneValued,
// the bits of a parameter whose range holds one value count as fixed (a
// match with other bits fails on the range).
bool ChunkSymbols(const IrpProtocol& irp, const DecodePlan& plan, const PlanItem& item,
                  std::vector<int>& symbols, bool oneValued = false);
