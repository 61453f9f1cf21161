#pragma once

// Exit statuses.
constexpr int kExitListed = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFileError = 2;

// The whole run: checks the command line, lists the configuration file named
// by the one argument into the listing file, and returns the exit status.
int RunCfgshow(int argc, char** argv);
