#pragma once
// Small configuration files, each showing one kind of structure that the walk
// and the analysis meet, and random files of each record layout: the
// fuzzer's seed corpus, and part of the golden listings.
#include <vector>

#include "tests/support/crafted_configs.h"

namespace cfgtest {

std::vector<NamedConfig> FuzzSeeds();

}  // namespace cfgtest
