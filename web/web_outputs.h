#pragma once
// What the page downloads and shows: the command line's outputs of a file's
// bytes, made in memory by the same core, without a decoder library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "names/output_formats.h"

struct WebOutput {
  bool written = false;  // false: the output could not be made, or an export
                         // holds no code (see notes)
  std::string name;      // the download's name, derived like the command line's
  std::string bytes;
  // What the command line writes on the standard error stream, a line each
  // without the program's name: the codes an export leaves out, the codes
  // given to decode that are not Pronto hex.
  std::vector<std::string> notes;
};

// The output of a configuration file (its first 512 KiB are read) as the
// command line writes it for `cfgshow -f FORMAT fileName`: the listing with
// LF line ends, the JSON listing, or an export; the Flipper export's folder
// as a zip archive that holds the folder.
WebOutput FileOutput(const std::uint8_t* bytes, std::size_t size, const std::string& fileName,
                     OutputFormat format);

// Pronto hex codes, one a line, decoded as `cfgshow --decode -f FORMAT`
// does, in any format.
WebOutput DecodedOutput(const std::string& codeLines, OutputFormat format);
