#pragma once
// The learned codes of a configuration file as the export writers see them,
// and the writers: pure functions from this model to the contents of the
// files of another remote's or program's format.
#include <cstdint>
#include <string>
#include <vector>

#include "protocols/decode.h"

struct ExportSignal {
  std::string name;                        // UTF-8; may be empty or hold any characters
  std::uint32_t address = 0;               // the IR code record's address in the file
  std::string origin;                      // of a code given to decode: "line 3", "argument 2"
                                           // (notes name it in place of the address)
  double carrierHz = 0;                    // 0: the code has no carrier
  std::vector<std::uint32_t> durationsUs;  // what is sent, whole microseconds, marks first,
                                           // alternating, ending with the code's final space
  std::string unavailable;                 // non-empty: why the code cannot be sent in any target;
                                           // durationsUs is then empty
  std::vector<Decode> decodes;             // the built-in and short-form decodes, in listing
                                           // order (never the external library's)
  std::string place;                       // where the action is: "Vol+", "PANEL/BUTTON", with
                                           // "#2"... for a key's or button's later codes; of a
                                           // code given to decode the number of its origin
  std::string label;                       // the IR code's own label, UTF-8; "" where it has none
  std::uint16_t format = 0;                // the code's format word (0000: learned, modulated)
  std::string pronto;                      // the record's words as the listing dumps them
};

struct ExportDevice {
  std::string list;  // "HOME", "DEVICE", "MACRO"; "" for codes given on the command line
  std::string name;  // UTF-8
  std::vector<ExportSignal> signals;
};

struct ExportFile {
  std::string name;  // Flipper: "TV.ir"; the other formats write one file, named ""
  std::string text;  // LF line ends
};

struct ExportResult {
  std::vector<ExportFile> files;
  // One line per code left out and per warning, without a line end or a
  // program name, naming the device, the signal, the code's address and the
  // reason.
  std::vector<std::string> notes;
};

// One Flipper Zero infrared file (.ir) per device with at least one signal
// the Flipper can send. Signals become "parsed" where one unambiguous decode
// maps onto a Flipper protocol whose frame, as the Flipper sends it, plays as
// the code's own; else "raw".
ExportResult ExportFlipper(const std::vector<ExportDevice>& devices);

// One lircd.conf of raw codes: a remote per device, carrier and gap, for devices
// with at least one code LIRC can send; left-out codes are comments.
ExportResult ExportLirc(const std::vector<ExportDevice>& devices);

// One JSON file of Broadlink IR packets in the layout Home Assistant's
// Broadlink integration keeps; every device has an object, maybe empty.
ExportResult ExportBroadlink(const std::vector<ExportDevice>& devices);

// One CSV table with a row per IR code action, also of codes that no other
// format can send.
ExportResult ExportCsv(const std::vector<ExportDevice>& devices);

// One ESPHome YAML package: a template button per learned modulated code
// that sends it through the device's remote transmitter.
ExportResult ExportEsphome(const std::vector<ExportDevice>& devices);
