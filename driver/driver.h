#pragma once
#include <string>
#include <vector>

// Exit statuses.
constexpr int kExitListed = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFileError = 2;

// The whole run, given the arguments after the program's name (UTF-8): checks
// the command line, lists the configuration file it names into the listing
// file, and returns the exit status.
int RunCfgshow(const std::vector<std::string>& arguments);
