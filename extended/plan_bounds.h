#pragma once
// Bounds on what every code a plan matches holds, found once when the table
// is read, so that the decoder rules a row out before it runs the matcher:
// the durations the codes open with and the longest mark and space.
#include "extended/decode_plan.h"
#include "extended/irp_syntax.h"

void FindPlanBounds(const IrpProtocol& irp, DecodePlan& plan);
