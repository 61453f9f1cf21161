#include "names/file_names.h"

namespace {

// Offset of the '.' that starts the last component's extension, or npos. A
// name whose only '.' is its first character (".remote") has none.
std::size_t ExtensionStart(const std::string& path, PathStyle style) {
  const std::size_t componentStart = LastComponentStart(path, style);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= componentStart) return std::string::npos;
  return dot;
}

// The length of the UTF-8 sequence at text[at], or 1 where none starts.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::size_t LastComponentStart(const std::string& path, PathStyle style) {
  const std::size_t separator = path.find_last_of(style == PathStyle::kWindows ? "/\\" : "/");
  std::size_t start = separator == std::string::npos ? 0 : separator + 1;
  // "C:remote" names remote in the current folder of drive C.
  if (style == PathStyle::kWindows && start == 0 && path.size() >= 2 && path[1] == ':' &&
      IsDriveLetter(path[0])) {
    start = 2;
  }
  return start;
}

std::string InputFileName(const std::string& argument, PathStyle style) {
  return ExtensionStart(argument, style) == std::string::npos ? argument + kConfigExtension
                                                              : argument;
}

std::string OutputFileName(const std::string& argument, const std::string& extension,
                           PathStyle style) {
  return argument.substr(0, ExtensionStart(argument, style)) + extension;
}

std::string CutName(const std::string& name, std::size_t room, NameUnits units) {
  std::size_t end = 0;
  for (std::size_t used = 0; end < name.size();) {
    const std::size_t length = SequenceLength(name, end);
    // UTF-16 takes a surrogate pair for a character beyond the first 65,536.
    const std::size_t taken = units == NameUnits::kBytes ? length : length == 4 ? 2 : 1;
    if (used + taken > room) break;
    used += taken;
    end += length;
  }
  return name.substr(0, end);
}
