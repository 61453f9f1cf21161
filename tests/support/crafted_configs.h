#pragma once
// Large configuration files for the benchmark, the fuzzer's seeds and the
// tests of the walk's bounds: a realistic full-size file, and files crafted so
// that a walk or an analysis without bounds would take very long or write a
// huge listing. Every file is at most 512 KiB.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/config_builder.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {

constexpr std::size_t kFullFileBytes = 512 * 1024;

// The pairs of the first, then those of the second.
Pairs Chained(const Pairs& first, const Pairs& second);

// A learned code of every protocol the tool decodes, chosen by the index:
// the codes of the realistic file, in its order.
IrCode RealisticCode(int index);

// About 2,000 learned codes of every protocol, spread over devices with key
// lists, panels, frames nested two deep and buttons, filling the file to
// about targetBytes.
ConfigBuilder BuildRealisticConfig(std::size_t targetBytes = kFullFileBytes);

// A learned code whose spaces alternate between a short one and one 10 times
// as long, so that every other pair is an 8-fold end and none a 20-fold one:
// every start grows frames to the end of the code. With a peak space in the
// middle (10 times the long one), every frame across the peak is offered to
// the decoders as well.
IrCode AlternatingSpacesCode(const std::string& name, int pairs, bool peakInTheMiddle);

// A learned code of marks alternating between two widths and spaces of 0:
// no space is an end, so every start grows one frame to the end of the code,
// and every such frame is a pulse-width frame of as many bits as it has pairs.
IrCode ZeroSpacesCode(const std::string& name, int pairs);

// Frames whose children all point at the next frame, depth frames deep: a
// walk that lists every reference lists childCount^depth frames. The deepest
// frame holds a button with an IR code, or nothing.
ConfigBuilder BuildFrameFanOut(int childCount, int depth, bool buttonAtTheBottom = true);

// deviceCount devices whose first panel is the same chain of panelCount
// panels.
ConfigBuilder BuildSharedPanelChain(int deviceCount, int panelCount);

// codeCount learned codes, each referenced once from a button of one panel.
ConfigBuilder BuildCodesReferencedOnce(const std::vector<IrCode>& codes);

// One learned code referenced from listCount action lists of 255 IR actions
// each, one list per button.
ConfigBuilder BuildRepeatedCode(const IrCode& code, int listCount);

// One learned code referenced buttonCount x 255 times: every button of the
// panel shares one action list of 255 IR actions.
ConfigBuilder BuildSharedActionList(const IrCode& code, int buttonCount);

// A chain of depth frames, each holding the next as its only child.
ConfigBuilder BuildDeepFrameChain(int depth);

// deviceCount devices of one 255-character name, all with one panel of
// buttonCount buttons, each a short code on a carrier of its own: every
// export names the device at every code (a LIRC remote, a Broadlink note of
// its carrier each), far more text than the listing's.
ConfigBuilder BuildManyNamedDevices(int deviceCount, int buttonCount);

struct NamedConfig {
  std::string name;
  ConfigBuilder config;
};

// The crafted worst cases at full size (each at most 512 KiB).
std::vector<NamedConfig> CraftedWorstCases();

}  // namespace cfgtest
