#pragma once
// The extended decoder set's matches as decodes of the one decode model:
// source extended, their protocol the id of their row, the device,
// subdevice and function and every other named parameter.
#include <vector>

#include "extended/extended_decode.h"
#include "protocols/decode.h"

Decode DecodeOfExtended(const ExtendedDecode& extended);
