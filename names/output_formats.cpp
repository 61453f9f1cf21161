#include "names/output_formats.h"

namespace {

struct FormatInfo {
  OutputFormat format;
  const char* name;
  const char* extension;
};

constexpr FormatInfo kFormats[] = {
    {OutputFormat::kText, "text", ".txt"},
    {OutputFormat::kJson, "json", ".json"},
    {OutputFormat::kFlipper, "flipper", ".flipper"},
    {OutputFormat::kLirc, "lirc", ".lircd.conf"},
    {OutputFormat::kBroadlink, "broadlink", ".broadlink.json"},
};

const FormatInfo& InfoOf(OutputFormat format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return info;
  }
  return kFormats[0];
}

}  // namespace

const char* FormatName(OutputFormat format) { return InfoOf(format).name; }
const char* FormatExtension(OutputFormat format) { return InfoOf(format).extension; }

bool FormatOfName(const std::string& name, OutputFormat* format) {
  for (const FormatInfo& info : kFormats) {
    if (name == info.name) {
      *format = info.format;
      return true;
    }
  }
  return false;
}
