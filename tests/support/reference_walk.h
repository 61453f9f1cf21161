#pragma once
// A second walk of a configuration file, written plainly from the file
// format to check the program's walk against: frames nest by recursion,
// every record is listed at every place that refers to it, and only cycles
// are cut short. It reads the capability word itself and lays out the
// records by its own tables of the grey, colour and Marantz layouts. It has
// none of the program's bounds on work and listing size, so it is for files
// that stay far below them. The text of each IR code is the program's own
// (IrCodeLister): the walk that leads to the codes is what it checks, not
// the codes' text.
#include <cstdint>
#include <string>
#include <vector>

namespace cfgtest {

// What one reference walk met: records listed at more than one place (by
// address, bit 31 ignored) and the cycles it cut short.
struct ReferenceFigures {
  int devicesListedAgain = 0;
  int panelsListedAgain = 0;
  int framesEnteredAgain = 0;
  int buttonsListedAgain = 0;
  int actionListsListedAgain = 0;  // of hard keys and buttons
  int irCodesListedAgain = 0;
  int deviceCycles = 0;
  int panelCycles = 0;
  int frameCycles = 0;
};

// The text listing of the file's bytes, its final line end included.
std::string ReferenceListing(const std::vector<std::uint8_t>& bytes,
                             ReferenceFigures* figures = nullptr);

}  // namespace cfgtest
