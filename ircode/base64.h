#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Appends the bytes in standard base64, padded with '='.
void AppendBase64(const std::vector<std::uint8_t>& bytes, std::string& out);
