// Round trips: a protocol's fields, rendered to bursts, decode back to the
// same protocol and fields, at the ends of each field's width (as the
// protocol table gives it) and between them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ircode/pronto_short_forms.h"
#include "protocols/protocol_table.h"
#include "tests/support/decoder_fixture.h"
#include "tests/support/long_frame_signals.h"
#include "tests/support/pulse_signals.h"
#include "tests/support/short_frame_signals.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// One set of values serves every protocol; a renderer leaves out the fields its protocol lacks.
struct Fields {
  std::uint32_t device;
  std::uint32_t subdevice;
  std::uint32_t function;
};

// The two burst sequences of a code. An empty repeat is meaningful, as it is what separates NEC2
// from NEC.
struct Rendered {
  Pairs once;
  Pairs repeat;
};

// Pairs of microseconds from the short-form renderer's whole durations.
Pairs PairsOf(const std::vector<std::uint32_t>& durations) {
  Pairs pairs;
  // Durations alternate between mark and space. The i + 1 test drops an unpaired last one, so five
  // durations give two pairs, and it holds for an empty list.
  for (std::size_t i = 0; i + 1 < durations.size(); i += 2) {
    pairs.push_back({static_cast<double>(durations[i]), static_cast<double>(durations[i + 1])});
  }
  return pairs;
}

// A subdevice of -1 means that none is given, as RC5 needs.
Rendered ShortForm(ShortFormProtocol protocol, int device, int subdevice, int function) {
  const RenderedShortForm rendered = RenderShortForm({protocol, device, subdevice, function});
  return {PairsOf(rendered.once), PairsOf(rendered.repeat)};
}

// One way to render a protocol. A protocol may appear more than once, as NEC does, to check two
// renderers against the same decoder.
struct RoundTrip {
  ProtocolId protocol;
  double carrierKHz;
  std::function<Rendered(const Fields&)> render;
};

std::uint8_t Byte(std::uint32_t value) { return static_cast<std::uint8_t>(value); }

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<RoundTrip>& RoundTrips() {
  static const std::vector<RoundTrip> trips = {
      {protocol::kNec, 38,
       [](const Fields& f) {
         // The last byte is the complement of the function, 170 for function 85. Any other value
         // would give the decode a unit or an error.
         return Rendered{
             NecFrame(Byte(f.device), Byte(f.subdevice), Byte(f.function), Byte(255 - f.function)),
             NecRepeatFrame()};
       }},
      {protocol::kNec2, 38,
       [](const Fields& f) {
         // The frame is the same as NEC's; only the missing repeat frame makes it decode as NEC2.
         return Rendered{
             NecFrame(Byte(f.device), Byte(f.subdevice), Byte(f.function), Byte(255 - f.function)),
             {}};
       }},
      // The short form's NEC1 frame and repeat frame are NEC's.
      {protocol::kNec, 38.4,
       [](const Fields& f) {
         return ShortForm(ShortFormProtocol::kNec1, static_cast<int>(f.device),
                          static_cast<int>(f.subdevice), static_cast<int>(f.function));
       }},
      {protocol::kRc5, 36,
       [](const Fields& f) {
         return ShortForm(ShortFormProtocol::kRc5, static_cast<int>(f.device), -1,
                          static_cast<int>(f.function));
       }},
      {protocol::kPanasonic, 37,
       [](const Fields& f) {
         // The frame opens with the vendor bytes 2 and 32 and ends with the XOR of the three
         // fields: 128, 0 and 61 give 189. A wrong value in either place would flag the decode.
         return Rendered{PanasonicFrame({2, 32, Byte(f.device), Byte(f.subdevice), Byte(f.function),
                                         Byte(f.device ^ f.subdevice ^ f.function)}),
                         {}};
       }},
      {protocol::kOldPanasonic, 38,
       [](const Fields& f) {
         return Rendered{OldPanasonicFrame(Byte(f.device), Byte(f.function)), {}};
       }},
      {protocol::kS42, 38,
       [](const Fields& f) {
         return Rendered{S42Frame(static_cast<std::uint16_t>(f.device), Byte(f.function)), {}};
       }},
      {protocol::kS24, 38,
       [](const Fields& f) {
         return Rendered{S24Frame(Byte(f.device), Byte(f.function)), {}};
       }},
      {protocol::kSony12, 40,
       [](const Fields& f) {
         // The Sony frames take the function before the device, the reverse of the other
         // renderers.
         return Rendered{SonyFrame(12, f.function, f.device), {}};
       }},
      {protocol::kSony15, 40,
       [](const Fields& f) {
         return Rendered{SonyFrame(15, f.function, f.device), {}};
       }},
      {protocol::kSony20, 40,
       [](const Fields& f) {
         return Rendered{SonyFrame(20, f.function, f.device, f.subdevice), {}};
       }},
      {protocol::kDenon, 38,
       [](const Fields& f) {
         return Rendered{DenonFrame(Byte(f.device), Byte(f.function), false), {}};
       }},
      {protocol::kJerrold, 0,
       [](const Fields& f) {
         return Rendered{JerroldFrame(f.function), {}};
       }},
      {protocol::kFurby, 38,
       [](const Fields& f) {
         return Rendered{FurbyFrame(static_cast<std::uint16_t>(f.function)), {}};
       }},
  };
  return trips;
}

// A width of 8 gives 255 and a missing field gives 0. The width must stay below 32, since shifting
// a 32-bit value by 32 is undefined.
std::uint32_t Largest(int bits) { return bits == 0 ? 0 : (std::uint32_t{1} << bits) - 1; }

// Every field at 0, at its largest, and at a value between with bits of
// both kinds, each time beside other values in the other fields (a frame of
// nothing but 0 bits has spaces of one length, which no decoder reads).
std::vector<Fields> FieldValues(const ProtocolRow& row) {
  // A third of an all-ones value alternates its bits: 255 / 3 is 85, or 01010101, and 31 / 3 is
  // 10, or 01010.
  const auto middle = [](int bits) { return Largest(bits) / 3; };
  // Each field takes each of its three values once. With three 8-bit fields the rows are 0, 255,
  // 85, then 255, 85, 0, then 85, 0, 255.
  return {{0, Largest(row.subdeviceBits), middle(row.functionBits)},
          {Largest(row.deviceBits), middle(row.subdeviceBits), 0},
          {middle(row.deviceBits), 0, Largest(row.functionBits)}};
}

// A field of no width must come back as kNoNumber and not as 0, which would be a real value.
std::int64_t Expected(std::uint32_t value, int bits) { return bits == 0 ? kNoNumber : value; }

// The widths come from the protocol table, so widening a field there also widens what is tested
// here. A row must agree with both the renderer and the decoder.
TEST(DecodeRoundTrip, FieldsComeBackWithinTheirWidths) {
  for (const RoundTrip& trip : RoundTrips()) {
    const ProtocolRow& row = ProtocolOf(trip.protocol);
    for (const Fields& fields : FieldValues(row)) {
      SCOPED_TRACE(std::string(row.name) + " " + std::to_string(fields.device) + "." +
                   std::to_string(fields.subdevice) + ":" + std::to_string(fields.function));
      const Rendered rendered = trip.render(fields);
      const std::vector<Decode> decodes =
          DecodeValuesOf(trip.carrierKHz, rendered.once, rendered.repeat);
      // This has to stop the test, because front() on an empty list is undefined.
      ASSERT_FALSE(decodes.empty());
      // Only the first decode is compared; the repeat sequence may add others.
      const Decode& decode = decodes.front();
      EXPECT_EQ(decode.protocol, trip.protocol);
      EXPECT_FALSE(decode.Flagged());
      EXPECT_EQ(decode.device, Expected(fields.device, row.deviceBits));
      // NEC's and Panasonic's decodes always carry their subdevice byte.
      EXPECT_EQ(decode.subdevice, Expected(fields.subdevice, row.subdeviceBits));
      EXPECT_EQ(decode.function, Expected(fields.function, row.functionBits));
    }
  }
}

}  // namespace
}  // namespace cfgtest
