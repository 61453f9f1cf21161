#pragma once
#include "driver/command_line.h"

// Decodes the codes of the command line, or of the standard input a line at
// a time, each answer written as soon as its code is read; each rejected code
// gets a line on the standard error stream. Returns the exit status.
int DecodeCodes(const CommandLine& commandLine);
