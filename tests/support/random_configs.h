#pragma once
// Random configuration files for tests that compare whole listings. A file
// holds a few devices in each of the three lists (a list may be empty), with
// names, hard keys and chains of panels; panels hold buttons, frames nested a
// few levels and children of other kinds; action lists mix IR code actions
// with actions of other types. IR codes are real frames of every protocol
// family the tool decodes, and noise, some of a format that is not analysed,
// some inconsistent in their size, some in the shifted layout. Labels may be
// empty, glyphs or hold bytes of 0x80 and above; links sometimes have bit 31
// set. Files stay at a few KiB, far below the walk's limits. The records are
// those of the chosen layout, and devices have its extra keys too: Far Left
// and Far Right with their labels on colour screens, M, Return, Ex and the
// arrows on Marantz devices. Such a device's words that are not listed (the
// icons and others) hold random values, and the capability word sometimes
// has bits set besides the layout's.
//
// A seed and options always give the same file, on every platform: the
// numbers are drawn from std::mt19937, whose sequence the standard fixes,
// reduced by modulo (the std:: distributions differ between libraries).
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/config_builder.h"
#include "tests/support/crafted_configs.h"

namespace cfgtest {

struct RandomConfigOptions {
  // The record layout of the file.
  Layout layout = Layout::kGrey;
  // Sometimes refer to a record made before instead of making a new one: a
  // device's first panel or a panel's next one in another device's chain, a
  // frame, button, action list or IR code referenced again, a list that goes
  // on into the devices of another. Never makes a cycle.
  bool shareRecords = false;
  // Sometimes patch a link into a cycle: the last device of a list back to a
  // device of the list, the last panel of a chain back to a panel of the
  // chain, a frame entry to the frame itself or one that holds it.
  bool allowCycles = false;
  // Afterwards flip a few random bytes, cut the file at a random length, or
  // both.
  bool damage = false;
};

ConfigBuilder RandomConfig(std::uint32_t seed, const RandomConfigOptions& options);

// Files for the checks of whole outputs: seeds 1 to count with shared records,
// now and then cycles or damage, in every layout in turn, each named
// generated_SEED.
std::vector<NamedConfig> GeneratedFiles(std::uint32_t count);

}  // namespace cfgtest
