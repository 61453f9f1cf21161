#pragma once
#include <functional>
#include <string>

#include "tests/support/config_builder.h"

namespace cfgtest {

// Runs body with the listing going to a temporary file; returns what it wrote.
std::string CaptureListing(const std::function<void()>& body);

// Loads the builder's bytes as the configuration image.
void LoadImage(const ConfigBuilder& config);

// The listing of the builder's file as the tool writes it, less the final line end.
std::string ListConfig(const ConfigBuilder& config);

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace cfgtest
