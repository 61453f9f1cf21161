#pragma once
// Names as the wide-character calls of Windows take them.
#ifdef _WIN32
#include <string>

// The UTF-16 form of a UTF-8 name.
std::wstring Widen(const std::string& text);
#endif
