#pragma once
// Runs Pronto codes through the extended decoder set and describes what it
// found, for the tests of the extended set.
#include <string>
#include <vector>

#include "extended/extended_decoder.h"
#include "tests/support/irp_encoder.h"

namespace cfgtest {

// The code's extended decodes, best first (allMatches: every match, none
// dropped by a preference, in table order). Checks that the decoder finds
// the same without its prefilter, every row run.
std::vector<ExtendedDecode> ExtendedDecodesOf(const ProntoCode& code, bool allMatches = false);

// Everything the decodes carry, a line each: what the listing shows, the
// row, which fields are defaults and what their order rests on.
std::string DescribeEveryDetail(const std::vector<ExtendedDecode>& decodes);

// The decodes as the listing would show them, "; " between them.
std::string DescribeDecodes(const std::vector<ExtendedDecode>& decodes);

// The code in Pronto hex.
std::string ProntoText(const ProntoCode& code);

// Every value a decode reports, by the protocol's names for them (its D, S
// and F included).
IrpValues ValuesOf(const ExtendedDecode& decode);

// The row of the extended table by name (the test fails when there is none).
const ExtendedProtocol& ExtendedRow(const std::string& name);

// One press of the protocol with the values (its repeat sent twice, where it
// has one), as a learning remote captures it: all in the once part, at the
// protocol's carrier, without jitter.
ProntoCode CapturedPress(const std::string& protocol, const IrpValues& values);

}  // namespace cfgtest
