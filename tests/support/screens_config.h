#pragma once
#include "tests/support/config_builder.h"

namespace cfgtest {

// The bundled screens example: a setup written in full-size records as an
// editor writes them, for painting its panels. It holds icons of every
// encoding (shared where buttons look alike), colours, buttons in all four
// states, frames with icons and labels, labels of every font size and of two
// lines, a hidden panel, two timers, the macro panel and every action type.
// Colour layouts use colour words and the text option byte, grey ones grey
// bytes; Marantz devices name their keys by that family's codes.
ConfigBuilder BuildScreensConfig(Layout layout = Layout::kColour);

}  // namespace cfgtest
