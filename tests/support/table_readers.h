#pragma once
// Readers of the CSV and ESPHome exports that check them against the rules
// of their formats, as export_readers.h does for the others.
#include <string>
#include <vector>

#include "tests/support/export_readers.h"

namespace cfgtest {

// A CSV table by RFC 4180 with LF line ends: the header row, then its rows,
// each of as many fields as the header.
struct CsvTableRead {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  Problems problems;
};
CsvTableRead ReadCsvTable(const std::string& text);

// The ESPHome package as the export lays it out: comments, then "button:"
// and its template buttons.
struct EsphomeButtonRead {
  std::string name;  // unquoted
  std::string id;
  std::string data;
};
struct EsphomeFileRead {
  std::vector<EsphomeButtonRead> buttons;
  std::vector<std::string> comments;  // without the "# "
  Problems problems;
};
EsphomeFileRead ReadEsphomeFile(const std::string& text);

}  // namespace cfgtest
