#pragma once
#include "tests/support/config_builder.h"

namespace cfgtest {

// The bundled example: a small living-room setup with real protocol signals.
// In another record layout the same setup gains the keys of that layout.
ConfigBuilder BuildExampleConfig(Layout layout = Layout::kGrey);

}  // namespace cfgtest
