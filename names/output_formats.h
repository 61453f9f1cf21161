#pragma once
// The formats that cfgshow writes: their names on the command line and the
// extensions of the outputs that are named after the input.
#include <string>

// What is written: the text listing, the JSON listing, or an export.
enum class OutputFormat { kText, kJson, kFlipper, kLirc, kBroadlink, kCsv, kEsphome };

// The name of a format on the command line, and the extension of the output
// it derives from the input's name (a folder's for Flipper).
const char* FormatName(OutputFormat format);
const char* FormatExtension(OutputFormat format);
// A listing of the file (text, JSON), not an export of its codes.
bool FormatIsListing(OutputFormat format);
// The output of a configuration file is a folder of files (Flipper).
bool FormatWritesFolder(OutputFormat format);

// The format of that name on the command line, in any case ("json", "JSON");
// false when there is none.
bool FormatOfName(const std::string& name, OutputFormat* format);

// The names of all formats, for messages: "text, json, ...".
std::string FormatNameList();
