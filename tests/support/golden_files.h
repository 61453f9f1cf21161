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

// The same for the other outputs of the golden inputs (the JSON listing, the
// exports, the decodes of their codes), committed in tests/golden/outputs as
// NAME.txt: what the run said (its header), then the output itself up to
// kLargestCommittedOutput bytes, else its length and SHA-256. On Windows
// NAME.windows.txt where one is committed.
constexpr std::size_t kLargestCommittedOutput = 16 * 1024;
void ExpectGoldenOutput(const std::string& name, const std::string& header,
                        const std::string& output);

// The same for a document committed whole, whatever its length, in
// tests/golden/outputs as the name given.
void ExpectGoldenDocument(const std::string& name, const std::string& document);

// The stand-in library's script for the golden runs with a library: it claims
// three protocols, so that their built-in decodes give way, and reports two
// decodes of every code, one of which shows the arguments it was given.
extern const char kGoldenStandInScript[];

}  // namespace cfgtest
