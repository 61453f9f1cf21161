#pragma once
#include <string>

namespace cfgtest {

// The SHA-256 digest of the bytes, as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);

}  // namespace cfgtest
