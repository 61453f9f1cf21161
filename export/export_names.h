#pragma once
// Names of devices and signals as the export formats allow them.
#include <cstddef>
#include <string>
#include <vector>

#include "export/export_model.h"

// What a format allows in its names. Every name is trimmed of white space at
// both ends and printable ASCII: any other character, a whole UTF-8 sequence
// counting as one, becomes '_', unless the format takes other characters.
struct NameRules {
  bool blanksAllowed = false;   // else ' ' becomes '_'
  std::string forbidden;        // printable characters that become '_'
  bool caseBlind = false;       // names that differ in letter case only are one name
  bool fileName = false;        // the name is also a file name on FAT and Windows: no leading
                                // '.', no device name of Windows (CON, NUL, COM1...)
  std::size_t longestName = 0;  // 0: no limit
  bool unicodeKept = false;     // characters beyond ASCII are kept, control characters aside
};

// Names that are free text (Home Assistant's commands, a table's cells):
// blanks and the characters beyond ASCII are kept.
inline const NameRules kFreeTextNames{true, "", false, false, 0, true};

// The name made legal; empty when nothing of it is left.
std::string LegalName(const std::string& utf8, const NameRules& rules);

// Each name kept where it is free, else NAME_2, NAME_3... (the first free
// one). A name is free unless an earlier entry or the first entry of that
// name holds it, so names that occur once keep theirs.
std::vector<std::string> UniqueNames(const std::vector<std::string>& names, const NameRules& rules);

// The signal's legal name, "code_ADDRESS" when that is empty.
std::string SignalBaseName(const ExportSignal& signal, const NameRules& rules);

// The device's legal name, "device" when that is empty.
std::string DeviceBaseName(const ExportDevice& device, const NameRules& rules);

// Unique names of the devices: their base names, LIST_NAME for the devices
// whose name devices of another list share, then NAME_2...
std::vector<std::string> DeviceNames(const std::vector<const ExportDevice*>& devices,
                                     const NameRules& rules);
