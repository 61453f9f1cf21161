/*
 * Reads exported CSV and ESPHome text strictly, noting each broken rule as a string in a problems
 * list and carrying on instead of stopping. ReadCsvTable calls ReadRecord with a shared position
 * until the text is used up, taking the first record as the header. ReadEsphomeFile matches line
 * after line against a fixed button layout, then checks names and ids once the buttons are
 * complete.
 */
#include "tests/support/table_readers.h"

#include <regex>
#include <set>
#include <sstream>

namespace cfgtest {
namespace {

// The fields of the record that starts at text[at], and where the next one
// starts; a problem where a quoted field is broken.
std::vector<std::string> ReadRecord(const std::string& text, std::size_t& at, Problems& problems) {
  // Begins with one empty field, so a blank line reads as a record of one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  bool wasQuoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        // A doubled quote inside quotes stands for one: "a""b" reads as a"b. Commas and line feeds
        // in there are plain text.
        fields.back() += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"' && fields.back().empty() && !wasQuoted) {
      // wasQuoted stays set after the closing quote until the next comma, so text that follows the
      // quote is reported as stray and not added to the field.
      quoted = wasQuoted = true;
    } else if (c == ',') {
      fields.emplace_back();
      wasQuoted = false;
    } else if (c == '\n') {
      // Steps over the line feed so that the next call starts on the next record.
      ++at;
      return fields;
    } else if (c == '"' || c == '\r' || wasQuoted) {
      problems.push_back("a stray character in field: " + fields.back());
    } else {
      fields.back() += c;
    }
  }
  // An unclosed quote ends up here too, having taken the rest of the text into its field.
  problems.push_back("a record without its line end");
  return fields;
}

std::string Unquoted(const std::string& value, Problems& problems) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
    problems.push_back("not in quotes: " + value);
    return value;
  }
  std::string text;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    // Drops the backslash and keeps the character after it as it is, so an escaped quote or
    // backslash comes out plain.
    if (value[i] == '\\') ++i;
    text += value[i];
  }
  return text;
}

}  // namespace

CsvTableRead ReadCsvTable(const std::string& text) {
  CsvTableRead table;
  std::size_t at = 0;
  if (text.empty()) table.problems.push_back("no header row");
  if (at < text.size()) table.header = ReadRecord(text, at, table.problems);
  while (at < text.size()) {
    table.rows.push_back(ReadRecord(text, at, table.problems));
    // Row numbers in the message start at 1 and leave out the header.
    if (table.rows.back().size() != table.header.size()) {
      table.problems.push_back("row " + std::to_string(table.rows.size()) + " has " +
                               std::to_string(table.rows.back().size()) + " fields");
    }
  }
  return table;
}

EsphomeFileRead ReadEsphomeFile(const std::string& text) {
  EsphomeFileRead file;
  const std::regex idPattern("cfgshow_[a-z0-9_]*");
  std::set<std::string> names, ids;
  std::istringstream lines(text);
  std::string line;
  bool inButtons = false;
  // The lines of a button after its first, with the values in their place.
  const std::vector<std::string> layout = {
      "    name: ", "    id: ", "    on_press:", "      - remote_transmitter.transmit_pronto:",
      "          data: "};
  // Index of the layout line expected next; layout.size() means that no button is open, so a new
  // one may start.
  std::size_t next = layout.size();
  while (std::getline(lines, line)) {
    if (line.rfind("# ", 0) == 0) {
      file.comments.push_back(line.substr(2));
    } else if (!inButtons && (line == "button:" || line == "button: []")) {
      inButtons = line == "button:";
    } else if (inButtons && next == layout.size() && line == "  - platform: template") {
      file.buttons.emplace_back();
      next = 0;
    } else if (next < layout.size() && line.rfind(layout[next], 0) == 0) {
      const std::string value = line.substr(layout[next].size());
      EsphomeButtonRead& button = file.buttons.back();
      if (next == 0) button.name = Unquoted(value, file.problems);
      if (next == 1) button.id = value;
      if (next == 4) button.data = Unquoted(value, file.problems);
      ++next;
    } else {
      // Blank and misplaced lines land here. next does not move, so an open button goes on waiting
      // for the same line.
      file.problems.push_back("line: " + line);
    }
  }
  // Catches a text that ends inside a button, which no single line would show.
  if (next != layout.size()) file.problems.push_back("a button cut short");
  for (const EsphomeButtonRead& button : file.buttons) {
    if (!names.insert(button.name).second) file.problems.push_back("name twice: " + button.name);
    if (!ids.insert(button.id).second) file.problems.push_back("id twice: " + button.id);
    if (!std::regex_match(button.id, idPattern)) file.problems.push_back("id: " + button.id);
  }
  return file;
}

}  // namespace cfgtest
