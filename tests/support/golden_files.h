#pragma once
// The golden listings: a fixed set of files made by the builders, and the
// listings committed for them in tests/golden/listings (listings of more than
// kLargestCommittedListing bytes as their length and SHA-256).
#include <string>
#include <vector>

#include "tests/support/crafted_configs.h"

namespace cfgtest {

constexpr std::size_t kLargestCommittedListing = 256 * 1024;

// The seeds of the fuzzer, a reduced realistic file of every protocol and
// the crafted worst cases.
std::vector<NamedConfig> GoldenInputs();

// Checks a listing (LF line ends) against the committed one of the input and
// variant ("" without a library, ".standin" with the stand-in), showing the
// first line that differs. With CFGSHOW_UPDATE_GOLDEN set it writes the
// committed one instead.
void ExpectGoldenListing(const std::string& inputName, const std::string& variant,
                         const std::string& listing);

}  // namespace cfgtest
