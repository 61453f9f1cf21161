/*
 * Checks how an infrared code record becomes listing text and input for the signal analysis. The
 * conversion tests build a record in memory, load it as the current image and compare the captured
 * listing with an exact text, so an address is used only while its own builder's image is loaded.
 * The last test passes a recording function in place of the analysis and looks at the durations,
 * carrier and pair counts it receives. Floats are compared exactly, so a change in rounding fails
 * here too.
 */
#include "ircode/ir_code.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/signal_context.h"
#include "tests/support/config_builder.h"
#include "tests/support/decoder_fixture.h"
#include "tests/support/listing_capture.h"

namespace cfgtest {
namespace {

TEST(TimeUnit, FollowsTheFrequencyWordInSinglePrecision) {
  const float unit = TimeUnitUs(109);
  EXPECT_EQ(unit, 26.295815f);
  EXPECT_EQ(static_cast<float>(1000.0 / unit), 38.028866f);
  EXPECT_EQ(static_cast<float>(24 * static_cast<double>(unit)), 631.09955f);
  EXPECT_EQ(TimeUnitUs(0), 0.0f);
}

// Burst words come in pairs, and the record's pair counts follow from them: four once words and
// two repeat words are listed as counts 0002 0001.
IrCode Code(std::uint16_t format, std::uint16_t frequencyWord, std::vector<std::uint16_t> once,
            std::vector<std::uint16_t> repeat = {}) {
  IrCode code;
  code.name = "Key";
  code.format = format;
  code.frequencyWord = frequencyWord;
  code.onceWords = std::move(once);
  code.repeatWords = std::move(repeat);
  return code;
}

// The name line shows a carrier only for format 0000 with a nonzero frequency word; format 0100
// prints 0.0 even though its word is 109 (006D).
TEST(ConvertIrCode, PrintsNameFrequencyAndDumpOfALearnedCode) {
  struct Case {
    IrCode code;
    std::string listing;
  };
  IrCode shifted = Code(0x0000, 109, {}, {24, 48});
  shifted.shiftedLayout = true;
  IrCode shiftedEmpty = Code(0x0100, 109, {});
  shiftedEmpty.shiftedLayout = true;
  const Case cases[] = {
      {Code(0x0000, 109, {24, 48, 24, 480}, {24, 96}),
       "\t\"Key\"\tfreq=38.0KHz\n\t0000 006D 0002 0001 0018 0030 0018 01E0 0018 0060 \n"},
      {Code(0x0100, 109, {24, 48}, {}), "\t\"Key\"\tfreq=0.0KHz\n\t0100 006D 0001 0000 0018 0030 \n"},
      {Code(0x0000, 0, {24, 48}, {}), "\t\"Key\"\tfreq=0.0KHz\n\t0000 0000 0001 0000 0018 0030 \n"},
      // Shifted layout: the dump starts with the zero word in the format's place.
      {shifted, "\t\"Key\"\tfreq=38.0KHz\n\t0000 006D 0000 0001 0018 0030 \n"},
      {shiftedEmpty, "\t\"Key\"\tfreq=0.0KHz\n\t0000 006D 0000 0000 \n"},
      // A format that is not analysed: the dump alone, from the format word.
      {Code(0x5000, 109, {24, 48}), "\t5000 006D 0001 0000 0018 0030 \n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingOf(c.code), c.listing);
}

TEST(ConvertIrCode, ReportsInconsistentLengthsInBothLayouts) {
  // Three pairs need 14 + 4 * 3 = 26 bytes, and the adjustment claims 28. The message takes the
  // place of the name line, but the dump still follows the claimed total: (28 - 6) / 2 = 11 words,
  // one more than the header and pairs fill.
  IrCode plain = Code(0x0000, 109, {1, 2, 3, 4}, {5, 6});
  plain.totalAdjust = 2;  // 28 != 14 + 4 * 3
  EXPECT_EQ(ListingOf(plain),
            "Inconsistent lengths: 28 total bytes != 14 overhead + 4*(2 once + 1 again)\n"
            "\t0000 006D 0002 0001 0001 0002 0003 0004 0005 0006 0000 \n");
  IrCode shifted = Code(0x0100, 109, {1, 2});
  shifted.shiftedLayout = true;
  shifted.totalAdjust = -2;
  EXPECT_EQ(ListingOf(shifted),
            "Inconsistent lengths: 16 total bytes != 14 overhead + 4*(1 once + 0 again)\n"
            "\t0000 006D 0001 0000 0001 \n");
}

TEST(ConvertIrCode, DumpsToTheRecordEndAndNoFurther) {
  ConfigBuilder config;
  const std::uint32_t name = config.Label("Odd");
  const std::uint32_t record = config.Words({9, 0, 0, 0x7000});
  config.Put32(record + 2, name);
  config.RawBytes({0x12});  // the record's last byte
  config.Words({0xABCD});
  LoadImage(config);
  // Total 9: the last word starts at offset 8, its second byte lies after the record.
  EXPECT_EQ(CaptureListing([&] { ConvertIrCode(record); }), "\t7000 12AB \n");

  // Both totals end before the format word at offset 6, so no word is dumped and just the tab and
  // line end remain.
  for (std::uint16_t total : {0, 5}) {
    ConfigBuilder tiny;
    const std::uint32_t at = tiny.Words({total, 0, 0, 0x7000, 0x1234});
    LoadImage(tiny);
    EXPECT_EQ(CaptureListing([&] { ConvertIrCode(at); }), "\t\n");
  }
  // The shifted header lies six bytes further on, so the message counts 11 - 6 = 5 bytes. Its dump
  // would start at offset 12, past the record's end, and stays empty.
  ConfigBuilder shifted;
  const std::uint32_t at = shifted.Words({11, 0, 0, 0x0000, 0, 0, 0, 109, 0, 1});
  LoadImage(shifted);
  EXPECT_EQ(CaptureListing([&] { ConvertIrCode(at); }),
            "Inconsistent lengths: 5 total bytes != 14 overhead + 4*(0 once + 1 again)\n\t\n");
}

// A total of 20 asks for seven words from offset 6, but only the first was built. The five at
// offsets 10 to 18 each print the message ahead of their zero.
TEST(ConvertIrCode, ReadsPastTheDataAsZeroWithErrors) {
  ConfigBuilder config;
  const std::uint32_t at = config.Words({20, 0, 0, 0x7000});
  LoadImage(config);
  // Offsets 8 and on lie past the loaded data; offset 8 is the loaded count itself.
  EXPECT_EQ(CaptureListing([&] { ConvertIrCode(at); }),
            "\t7000 0000 Error in address0000 Error in address0000 Error in address0000 "
            "Error in address0000 Error in address0000 \n");
}

// What the conversion hands the analysis.
std::vector<float> seenDurations;
// Overwritten by each conversion that runs with RecordContext, so check the values before starting
// the next one.
SignalContext seenContext;

void RecordContext(SignalContext& context) {
  seenContext = context;
  // A pair is two durations, and the repeat pairs follow the once pairs in one array. They are
  // copied during the call so that the checks need not reach into the context's storage later.
  const int count = 2 * (context.oncePairs + context.repeatPairs);
  seenDurations.assign(context.durations, context.durations + count);
}

TEST(ConvertIrCode, HandsTheAnalysisDurationsCarrierAndCounts) {
  ConfigBuilder config;
  const std::uint32_t at = config.IrCodeRecord(Code(0x0000, 109, {24, 48}, {65535, 1}));
  LoadImage(config);
  const std::string text = CaptureListing([at] { ConvertIrCodeWith(at, RecordContext); });
  EXPECT_EQ(text.substr(0, 11), "\t\"Key\"\tfreq");
  EXPECT_EQ(seenContext.carrierKHz, 38.028866f);
  EXPECT_EQ(seenContext.oncePairs, 1);
  EXPECT_EQ(seenContext.repeatPairs, 1);
  const float unit = 26.295815f;
  const std::vector<float> expected{631.09955f, static_cast<float>(48 * static_cast<double>(unit)),
                                    static_cast<float>(65535 * static_cast<double>(unit)), unit};
  EXPECT_EQ(seenDurations, expected);

  // Format 0100 drops the carrier but keeps the time unit: 24 units still last 631.09955 us.
  ConfigBuilder withoutCarrier;
  const std::uint32_t other = withoutCarrier.IrCodeRecord(Code(0x0100, 109, {24, 48}));
  LoadImage(withoutCarrier);
  CaptureListing([other] { ConvertIrCodeWith(other, RecordContext); });
  EXPECT_EQ(seenContext.carrierKHz, 0.0f);
  EXPECT_EQ(seenDurations.front(), 631.09955f);
}

}  // namespace
}  // namespace cfgtest
