/*
 * Runs Pronto codes through the extended decoders and turns the results into text or named values
 * that tests can compare. CapturedPress works the other way, rendering a protocol's IRP with given
 * values into a ProntoCode, so a test can encode, decode with ExtendedDecodesOf and get the values
 * back from ValuesOf. ExtendedDecodesOf also decodes a second time without the prefilter and
 * compares both results through DescribeEveryDetail. Failed checks are recorded without stopping,
 * so the helpers still return something.
 */
#include "tests/support/extended_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "output/extended_decode_text.h"

namespace cfgtest {

namespace {

// Every bit of the number.
std::string Exactly(double value) {
  char text[40];
  // Hexadecimal floating point loses nothing, so two doubles that differ in their last bit give
  // different texts, which a rounded decimal form could hide.
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

}  // namespace

std::vector<ExtendedDecode> ExtendedDecodesOf(const ProntoCode& code, bool allMatches) {
  ExtendedDecoder decoder;
  ExtendedWorkBudget budget;
  std::vector<ExtendedDecode> decodes;
  decoder.Decode(code, budget, decodes, allMatches);
  // The prefilter rules out only rows that would not have matched.
  ExtendedDecoder everyRow(ExtendedProtocols(), RowPrefilter::kOff);
  // A fresh budget, so that the work of the first run is not charged to this one.
  ExtendedWorkBudget unfiltered;
  std::vector<ExtendedDecode> matched;
  everyRow.Decode(code, unfiltered, matched, allMatches);
  // Compares descriptions, so a failure shows the differing decodes in readable form. A field
  // missing from DescribeEveryDetail would escape this comparison.
  EXPECT_EQ(DescribeEveryDetail(decodes), DescribeEveryDetail(matched))
      << "the prefilter changed the decodes of " << ProntoText(code);
  return decodes;
}

std::string DescribeEveryDetail(const std::vector<ExtendedDecode>& decodes) {
  std::string text;
  for (const ExtendedDecode& decode : decodes) {
    std::string piece;
    AppendExtendedDecodeText(decode, piece);
    text += piece + " row=" + std::to_string(decode.protocol) +
            " defaults=" + std::to_string(decode.deviceIsDefault) +
            std::to_string(decode.subdeviceIsDefault) + std::to_string(decode.functionIsDefault) +
            " checked=" + std::to_string(decode.checkedBits) + " misfit=" + Exactly(decode.misfit) +
            " carrierOff=" + Exactly(decode.carrierOffHz) +
            " frames=" + std::to_string(decode.frames) +
            " repeatSeen=" + std::to_string(decode.repeatSeen) +
            " twice=" + std::to_string(decode.repeatSentTwice) + "\n";
    for (int p = 0; p < decode.parameterCount; ++p)
      text += std::string(" ") + decode.parameters[p].name + "=" +
              std::to_string(decode.parameters[p].value) +
              (decode.parameters[p].isDefault ? " (default)" : "");
  }
  return text;
}

std::string DescribeDecodes(const std::vector<ExtendedDecode>& decodes) {
  std::string text;
  for (const ExtendedDecode& decode : decodes) {
    if (!text.empty()) text += "; ";
    std::string piece;
    AppendExtendedDecodeText(decode, piece);
    // Drops the first character of the piece, as the separator is added here. The piece must not
    // be empty, since substr(1) then throws.
    text += piece.substr(1);
  }
  return text.empty() ? "(none)" : text;
}

std::string ProntoText(const ProntoCode& code) {
  const std::vector<std::uint16_t> words = code.Words();
  std::string text;
  AppendProntoHex(text, words.data(), words.size());
  return text;
}

IrpValues ValuesOf(const ExtendedDecode& decode) {
  const ExtendedProtocol& protocol =
      ExtendedProtocols().Rows()[static_cast<std::size_t>(decode.protocol)];
  IrpValues values;
  // Goes from the parameter index to its symbol and from there to the symbol's name, which is the
  // key. A negative index or a missing number adds no entry, so absent fields are not reported as
  // 0.
  auto field = [&](int parameter, std::int64_t value) {
    if (parameter < 0 || value == kNoExtendedNumber) return;
    const auto symbol = protocol.plan.parameters[static_cast<std::size_t>(parameter)].symbol;
    values[protocol.irp.symbols[static_cast<std::size_t>(symbol)]] = value;
  };
  field(protocol.device, decode.device);
  field(protocol.subdevice, decode.subdevice);
  field(protocol.function, decode.function);
  // Runs after the three fields, so a parameter of the same name replaces the value set above.
  for (int i = 0; i < decode.parameterCount; ++i)
    values[decode.parameters[i].name] = decode.parameters[i].value;
  return values;
}

const ExtendedProtocol& ExtendedRow(const std::string& name) {
  const ExtendedProtocolTable& table = ExtendedProtocols();
  const int row = table.Find(name);
  EXPECT_GE(row, 0) << "no row " << name;
  // EXPECT_GE does not leave the function, so an unknown name falls back to row 0 instead of
  // indexing with a negative number. The table must have at least one row.
  return table.Rows()[static_cast<std::size_t>(row < 0 ? 0 : row)];
}

ProntoCode CapturedPress(const std::string& protocol, const IrpValues& values) {
  const ExtendedProtocol& row = ExtendedRow(protocol);
  RenderedPress press;
  std::string why;
  // Asks for two repeats where the plan has a repeat part and for none otherwise. If rendering
  // fails, the reason shows in the test's message.
  EXPECT_TRUE(RenderIrp(row.irp, values, row.plan.repeat.empty() ? 0 : 2, press, why))
      << protocol << ": " << why;
  // Everything rendered goes into the once part, repeats included, so the decoder has to find them
  // within one sequence.
  return ProntoOfPress(press, row.irp.carrierHz, ProntoStyle::kOnceOnly, 0, 1);
}

}  // namespace cfgtest
