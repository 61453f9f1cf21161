#pragma once
// How a decode reads in the text listing: its piece of the line, by its
// protocol and print form.
#include <string>

#include "protocols/decode.h"

// The decode's piece of the listing, as the text listing prints it (its
// leading tab or tabs and, for a library decode and S24, its line end
// included).
void AppendDecodeText(const Decode& decode, std::string& text);
