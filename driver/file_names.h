#pragma once
#include <string>

// The configuration file to read: the argument, with ".ccf" appended when it
// holds no '.' at all (directory parts included).
std::string InputFileName(const std::string& argument);

// The listing to write: the argument cut at its last '.', wherever it lies,
// plus ".txt".
std::string ListingFileName(const std::string& argument);
