#pragma once
// The external decoder library as the analysis sees it: it may claim
// protocols, whose built-in decodes are then left out, and it reports decodes
// of its own before the built-in ones. The loader in external/ provides one.
#include <cstdint>
#include <vector>

#include "protocols/decode.h"

// A learned code as handed to the library.
struct LibrarySignal {
  const float* durations;  // 2 x (oncePairs + repeatPairs), microseconds
  float carrierKHz;
  std::int32_t oncePairs;
  std::int32_t repeatPairs;
};

class DecoderLibrary {
 public:
  virtual ~DecoderLibrary() = default;
  // True when the library handles the protocol of that name.
  virtual bool Claims(const char* protocolName) const = 0;
  // Appends every decode the library finds in the signal, in its order;
  // returns the number of calls made to the library.
  virtual int DecodeSignal(const LibrarySignal& signal, std::vector<Decode>& decodes) const = 0;
};
