#pragma once
// What is known of a laid-out plan before any code is matched: the first
// mark it sends and the durations it opens with, how many durations its parts send
// (for plans whose every symbol sends the same pattern of marks and
// spaces), and what may follow each run of bits.
#include "extended/decode_plan.h"
#include "extended/irp_syntax.h"

void FindPlanFacts(const IrpProtocol& irp, DecodePlan& plan);
