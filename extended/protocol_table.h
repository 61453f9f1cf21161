#pragma once
// The protocols of the extended decoder set, one row each, read from the
// text of extended/protocols.irp (built into the program). A row is
//
//   NAME = IRP [; OPTION]...
//
// on one line; a line that starts with a blank continues the row above,
// and # starts a comment line. The options:
//   decode-only            a name only for incomplete captures
//   reject-repeatless      matches only a code that repeats
//   relative-tolerance R   durations equal within R of the longer (0.3)
//   absolute-tolerance US  ... or within US microseconds (100)
//   carrier-tolerance HZ   the carrier within HZ of the protocol's (2000)
//   no-carrier-check       any carrier, or none
//   carrier-range LO..HI   the carrier from LO to HI Hz instead
//   minimum-lead-out US    the code's last space may be as short as US (20000)
//   prefer NAME [when EXPR]   a match of this row drops one of NAME (when
//                          EXPR holds for this row's parameters)
//   device NAME, subdevice NAME, function NAME
//                          the parameter reported in that field (D, S, F)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extended/decode_plan.h"
#include "extended/irp_syntax.h"

constexpr double kDefaultRelativeTolerance = 0.3;
constexpr double kDefaultAbsoluteToleranceUs = 100;
constexpr double kDefaultCarrierToleranceHz = 2000;
constexpr double kDefaultMinimumLeadOutUs = 20000;
// Preferences are followed through this many rows.
constexpr int kMaxPreferenceDepth = 10;

struct ExtendedPreference {
  std::string name;
  std::int32_t row = -1;             // -1: no row of that name (the link is kept as text only)
  std::int32_t condition = kNoNode;  // an expression over the preferring row's parameters
};

struct ExtendedProtocol {
  std::string name;
  std::string irpText;
  IrpProtocol irp;
  DecodePlan plan;
  bool decodeOnly = false;
  bool rejectRepeatless = false;
  double relativeTolerance = kDefaultRelativeTolerance;
  double absoluteToleranceUs = kDefaultAbsoluteToleranceUs;
  bool carrierChecked = true;
  double carrierToleranceHz = kDefaultCarrierToleranceHz;
  double carrierMinHz = 0;  // both 0: the tolerance applies
  double carrierMaxHz = 0;
  double minimumLeadOutUs = kDefaultMinimumLeadOutUs;
  std::vector<ExtendedPreference> prefers;
  // Rows this one drops whatever its parameters, followed through other rows.
  std::vector<std::int32_t> dropsAlways;
  // The parameter index shown as device, subdevice and function, -1 for none.
  std::int32_t device = -1;
  std::int32_t subdevice = -1;
  std::int32_t function = -1;

  // Whether a code of this carrier (kHz, 0 for none) can be this protocol.
  // Asked of every row for every code, so inline.
  bool AcceptsCarrier(double carrierKHz) const {
    if (!carrierChecked || irp.carrierHz <= 0) return true;
    const double hz = carrierKHz * 1000;
    if (hz <= 0) return false;
    if (carrierMaxHz > 0) return hz >= carrierMinHz && hz <= carrierMaxHz;
    const double diff = hz > irp.carrierHz ? hz - irp.carrierHz : irp.carrierHz - hz;
    return diff <= carrierToleranceHz;
  }
};

class ExtendedProtocolTable {
 public:
  // Reads the rows of a text in the format above; rows with errors are left
  // out and their errors kept.
  explicit ExtendedProtocolTable(std::string_view text);

  const std::vector<ExtendedProtocol>& Rows() const { return rows_; }
  // "line N: NAME: what is wrong", one per row left out.
  const std::vector<std::string>& Errors() const { return errors_; }
  // The row of the name, or -1.
  int Find(std::string_view name) const;
  // The number of signatures of bit specs of constant symbols.
  int Signatures() const { return signatures_; }

 private:
  bool ReadRow(std::string_view row, ExtendedProtocol& protocol, IrpReadingRoom& room,
               std::string& error);
  bool ReadOption(std::string_view option, ExtendedProtocol& protocol, std::string& error);
  void LinkPreferences();
  void ShareSignatures();

  std::vector<ExtendedProtocol> rows_;
  std::vector<std::uint32_t> nameHashes_;  // by row
  // The rows by their names' hashes, open-addressed (-1: a free slot; at
  // least half the slots are free).
  std::vector<std::int32_t> nameIndex_;
  int signatures_ = 0;
  std::vector<std::string> errors_;
};

// The text of extended/protocols.irp, built into the program.
extern const char kExtendedProtocolsText[];

// The table of that text, read the first time it is asked for.
const ExtendedProtocolTable& ExtendedProtocols();
