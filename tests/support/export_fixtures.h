#pragma once
// Export models written the way the tests read best: signals from protocol
// frames or duration lists, decodes from their numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "export/export_model.h"
#include "tests/support/config_builder.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {

using Durations = std::vector<std::uint32_t>;

// Marks and spaces of the pairs, rounded to whole microseconds.
Durations DurationsOf(const Pairs& pairs);

// The protocol of that name in the protocol table (the first row of the
// name); fails the test where there is none.
ProtocolId ProtocolNamed(const std::string& name);

// Decodes by their protocol's name; -1 for a number the decode does not
// carry. A flagged decode shows an error word (of 0).
Decode BuiltInDecode(const std::string& protocol, std::int64_t device, std::int64_t subdevice,
                     std::int64_t function, bool flagged = false);
Decode ShortFormDecode(const std::string& protocol, std::int64_t device, std::int64_t subdevice,
                       std::int64_t function);

ExportSignal Signal(const std::string& name, std::uint32_t address, double carrierHz,
                    const Durations& durationsUs, const std::vector<Decode>& decodes = {});
ExportSignal UnavailableSignal(const std::string& name, std::uint32_t address,
                               const std::string& reason);

ExportDevice DeviceOf(const std::string& list, const std::string& name,
                      const std::vector<ExportSignal>& signals);

// A signal, and the note an export gives when it leaves it out.
struct LeftOutCase {
  ExportSignal signal;
  const char* note;  // "" when the signal is written
};
// The signals of the cases in one list, the notes in their order, and the
// names of the signals written.
struct SplitCases {
  std::vector<ExportSignal> signals;
  std::vector<std::string> notes;
  std::vector<std::string> kept;
};
SplitCases SplitLeftOutCases(const std::vector<LeftOutCase>& cases);

// The notes (or comments) that say a code is left out, not those that warn.
std::vector<std::string> LeftOutNotes(const std::vector<std::string>& notes);

// A short code (mark, space, mark, final space) at 38 kHz.
ExportSignal ShortSignal(const std::string& name, std::uint32_t address);

// The export model of a file laid out by the builders, with the built-in
// decoders alone.
std::vector<ExportDevice> ExportModelOf(const ConfigBuilder& config);

}  // namespace cfgtest
