#pragma once
// A decode of the extended set as data: the row of the protocol table that
// matched and its printed name, the device, subdevice and function (the
// protocol's D, S and F, or its own choice of field), and every other
// parameter the code carries.
#include <cstdint>

// An absent number (the same value as a built-in decode's "none").
constexpr std::int64_t kNoExtendedNumber = INT64_MIN;
constexpr int kMaxExtendedParameters = 16;

struct ExtendedParameter {
  const char* name = "";  // as the protocol names it: "T", "OEM", "E", ...
  std::int64_t value = 0;
  bool isDefault = false;  // equals the protocol's default for it
};

struct ExtendedDecode {
  std::int32_t protocol = -1;  // the row in the extended protocol table
  const char* name = "";       // as printed: "NEC1", "RC6-M-16", "Humax 4Phase", ...
  std::int64_t device = kNoExtendedNumber;
  std::int64_t subdevice = kNoExtendedNumber;
  std::int64_t function = kNoExtendedNumber;
  bool deviceIsDefault = false;
  bool subdeviceIsDefault = false;  // e.g. S = 255 - D of the NEC family
  bool functionIsDefault = false;
  int parameterCount = 0;
  ExtendedParameter parameters[kMaxExtendedParameters];
  // What the order of several decodes rests on.
  int checkedBits = 0;      // bits that held a constant, complement or checksum
  double misfit = 0;        // the mean relative error of the code's durations
  double carrierOffHz = 0;  // the code's carrier from the protocol's
  int frames = 0;           // frames matched (copies of the repeat, or of a frame sent once)
  bool repeatSeen = false;
  // Matched with the code's repeat part sent twice, as a held key sends it
  // (else once part and repeat part once each).
  bool repeatSentTwice = false;
};
