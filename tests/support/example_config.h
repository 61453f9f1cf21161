#pragma once
#include "tests/support/config_builder.h"

namespace cfgtest {

// The bundled example: a small living-room setup with real protocol signals.
ConfigBuilder BuildExampleConfig();

}  // namespace cfgtest
