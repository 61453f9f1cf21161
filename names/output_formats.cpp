/*
 * Holds one table row per output format and answers the format questions from it. Lookups by
 * format go through InfoOf, while FormatOfName and FormatNameList walk the same rows by name. A
 * new format therefore needs its enumerator and one row here, and the row order is the order of
 * the names in messages.
 */
#include "names/output_formats.h"

namespace {

struct FormatInfo {
  OutputFormat format;
  const char* name;
  const char* extension;
  bool listing;
  bool folder;
};

// Names must be in lower case, because SameNameInAnyCase lowers only the given text.
constexpr FormatInfo kFormats[] = {
    {OutputFormat::kText, "text", ".txt", true, false},
    {OutputFormat::kJson, "json", ".json", true, false},
    {OutputFormat::kFlipper, "flipper", ".flipper", false, true},
    {OutputFormat::kLirc, "lirc", ".lircd.conf", false, false},
    {OutputFormat::kBroadlink, "broadlink", ".broadlink.json", false, false},
    {OutputFormat::kCsv, "csv", ".csv", false, false},
    {OutputFormat::kEsphome, "esphome", ".esphome.yaml", false, false},
};

const FormatInfo& InfoOf(OutputFormat format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return info;
  }
  // A format without a row is treated as text, the first row.
  return kFormats[0];
}

// ASCII letters only: a format's name is plain ASCII, and the case of a
// letter elsewhere depends on no locale.
bool SameNameInAnyCase(const std::string& given, const char* name) {
  std::size_t at = 0;
  for (; at < given.size() && name[at] != '\0'; ++at) {
    const char c = given[at];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != name[at]) return false;
  }
  // Both must end together: "js" stops at the end of the given text and "jsonx" at the end of the
  // name, and neither matches "json".
  return at == given.size() && name[at] == '\0';
}

}  // namespace

const char* FormatName(OutputFormat format) { return InfoOf(format).name; }
const char* FormatExtension(OutputFormat format) { return InfoOf(format).extension; }
bool FormatIsListing(OutputFormat format) { return InfoOf(format).listing; }
bool FormatWritesFolder(OutputFormat format) { return InfoOf(format).folder; }

// On false, *format keeps its former value.
bool FormatOfName(const std::string& name, OutputFormat* format) {
  for (const FormatInfo& info : kFormats) {
    if (SameNameInAnyCase(name, info.name)) {
      *format = info.format;
      return true;
    }
  }
  return false;
}

std::string FormatNameList() {
  std::string list;
  for (const FormatInfo& info : kFormats)
    list += (list.empty() ? "" : ", ") + std::string(info.name);
  return list;
}
