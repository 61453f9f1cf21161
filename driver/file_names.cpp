/*
 * Derives both file names from text alone; without a '.', nothing is cut.
 */
#include "driver/file_names.h"

std::string InputFileName(const std::string& argument) {
  return argument.find('.') == std::string::npos ? argument + ".ccf" : argument;
}

std::string ListingFileName(const std::string& argument) {
  return argument.substr(0, argument.rfind('.')) + ".txt";
}
