/*
 * Holds the one shared listing stream, null until it is opened.
 */
#include "config/listing.h"

std::FILE* listing = nullptr;
