/*
 * Converts UTF-8 to UTF-16 in two calls: measure, then fill.
 */
#ifdef _WIN32
#include "driver/wide_names_windows.h"

#include <windows.h>

std::wstring Widen(const std::string& text) {
  // MultiByteToWideChar fails on a length of zero, so empty text returns early.
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], length);
  return wide;
}
#endif
