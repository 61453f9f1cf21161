#pragma once
// The text of an extended decode, as the listing and --decode show it with
// --extended: a tab, the protocol's name, then D=, S= and F= for the fields
// the decode has and NAME=value for each other parameter, each after a
// blank ("\tNEC1 D=4 F=8", "\tRC6 D=4 F=12 T=1"). A value equal to the
// protocol's default for it (NEC's S = 255 - D, a toggle's 0) is left out.
#include <string>

#include "extended/extended_decode.h"
#include "protocols/decode.h"

void AppendExtendedDecodeText(const Decode& decode, std::string& text);
void AppendExtendedDecodeText(const ExtendedDecode& decode, std::string& text);
