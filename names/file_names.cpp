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
