/*
 * Checks how a learned-code record is decoded and listed. The tests before the last compare whole
 * listings, error texts included; the last reads records into an IrCodeRecord and compares its
 * fields. A record starts with its total length in bytes, followed by a 32-bit name address at
 * offset 2. In the plain layout the format is at offset 6, the frequency word at 8, the once and
 * repeat pair counts at 10 and 12, and the burst words start at 14. The shifted layout has the
 * frequency word and what follows six bytes later.
 */
#include "config/ir_code_record.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "tests/support/config_builder.h"
#include "tests/support/decoder_fixture.h"
#include "tests/support/listing_capture.h"

namespace cfgtest {
namespace {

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

// The counts in the dump are pairs, so the four once words 24, 48, 24, 480 give 0002. Format
// 0x0100 and a frequency word of 0 both list as 0.0KHz.
TEST(IrCodeRecord, PrintsNameFrequencyAndDumpOfALearnedCode) {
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
      {Code(0x0100, 109, {24, 48}, {}),
       "\t\"Key\"\tfreq=0.0KHz\n\t0100 006D 0001 0000 0018 0030 \n"},
      {Code(0x0000, 0, {24, 48}, {}), "\t\"Key\"\tfreq=0.0KHz\n\t0000 0000 0001 0000 0018 0030 \n"},
      // Shifted layout: the dump starts with the zero word in the format's place.
      {shifted, "\t\"Key\"\tfreq=38.0KHz\n\t0000 006D 0000 0001 0018 0030 \n"},
      {shiftedEmpty, "\t\"Key\"\tfreq=0.0KHz\n\t0000 006D 0000 0000 \n"},
      // A format that is not analysed: the dump alone, from the format word.
      {Code(0x5000, 109, {24, 48}), "\t5000 006D 0001 0000 0018 0030 \n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingOf(c.code), c.listing);
}

TEST(IrCodeRecord, ReportsInconsistentLengthsInBothLayouts) {
  IrCode plain = Code(0x0000, 109, {1, 2, 3, 4}, {5, 6});
  // The dump follows the stated total and not the pair counts: two extra bytes add the word 0000
  // at its end. In the shifted case below, two bytes fewer drop the last burst word.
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

TEST(IrCodeRecord, DumpsToTheRecordEndAndNoFurther) {
  ConfigBuilder config;
  const std::uint32_t name = config.Label("Odd");
  const std::uint32_t record = config.Words({9, 0, 0, 0x7000});
  // The name is set but must not appear, because format 0x7000 lists as its dump alone.
  config.Put32(record + 2, name);
  config.RawBytes({0x12});  // the record's last byte
  config.Words({0xABCD});
  // Total 9: the last word starts at offset 8, its second byte lies after the record.
  EXPECT_EQ(ListIrCodeAt(config, record), "\t7000 12AB \n");

  // Both totals end before the format word at offset 6, so the dump is empty although more words
  // follow in the file.
  for (std::uint16_t total : std::initializer_list<std::uint16_t>{0, 5}) {
    ConfigBuilder tiny;
    const std::uint32_t at = tiny.Words({total, 0, 0, 0x7000, 0x1234});
    EXPECT_EQ(ListIrCodeAt(tiny, at), "\t\n");
  }
  ConfigBuilder shifted;
  // Here 109 stands at offset 14 and not at 8. The six bytes of the shift come off the total
  // before it is checked, so 11 is reported as 5.
  const std::uint32_t at = shifted.Words({11, 0, 0, 0x0000, 0, 0, 0, 109, 0, 1});
  EXPECT_EQ(ListIrCodeAt(shifted, at),
            "Inconsistent lengths: 5 total bytes != 14 overhead + 4*(0 once + 1 again)\n\t\n");
}

TEST(IrCodeRecord, ReadsPastTheDataAsZeroWithErrors) {
  ConfigBuilder config;
  // The total of 20 asks for the words at offsets 6 to 18, but only 8 bytes are loaded. The word
  // at 8 reads as 0 without an error, and the five after it each report one.
  const std::uint32_t at = config.Words({20, 0, 0, 0x7000});
  // Offsets 8 and on lie past the loaded data; offset 8 is the loaded count itself.
  EXPECT_EQ(ListIrCodeAt(config, at),
            "\t7000 0000 Error in address0000 Error in address0000 Error in address0000 "
            "Error in address0000 Error in address0000 \n");
}

TEST(IrCodeRecord, ReportsBurstWordsPastTheDataAfterTheName) {
  // The record's one pair lies at the loaded count (read as 0) and one word
  // past it: its error stands after the name, and again in the dump.
  ConfigBuilder config;
  // The total fits its counts, 14 + 4 * 1 = 18, so no length error hides the failed read.
  const std::uint32_t at = config.Words({18, 0, 0, 0x0000, 109, 1, 0});
  EXPECT_EQ(ListIrCodeAt(config, at),
            "\t\"\"Error in address\tfreq=38.0KHz\n"
            "\t0000 006D 0001 0000 0000 Error in address0000 \n");
}

TEST(IrCodeRecord, HoldsTheCodeOfBothLayouts) {
  ConfigBuilder config;
  const std::uint32_t plain = config.IrCodeRecord(Code(0x0000, 109, {24, 48}, {65535, 1}));
  IrCode shiftedCode = Code(0x0100, 109, {}, {24, 48});
  shiftedCode.shiftedLayout = true;
  const std::uint32_t shifted = config.IrCodeRecord(shiftedCode);
  auto image = std::make_unique<ConfigImage>();
  image->Load(config.Bytes().data(), config.Bytes().size());
  IrCodeRecord record;
  ReadIrCodeRecord(*image, plain, record);
  EXPECT_TRUE(record.learned && record.consistent);
  EXPECT_EQ(record.shift, 0u);
  EXPECT_EQ(record.code.Words(), (std::vector<std::uint16_t>{0, 109, 1, 1, 24, 48, 65535, 1}));
  EXPECT_EQ(record.dumpWords, record.code.Words());
  EXPECT_EQ(record.CarrierKHz(), 38.028866f);
  // The same record object is filled a second time, so nothing of the first code may remain. Bit
  // 31 is ignored for finding the record but kept in its address field.
  ReadIrCodeRecord(*image, shifted | 0x80000000u, record);
  EXPECT_TRUE(record.learned && record.consistent);
  EXPECT_EQ(record.shift, kIrCodeShift);
  EXPECT_EQ(record.address, shifted | 0x80000000u);
  EXPECT_EQ(record.code.Words(), (std::vector<std::uint16_t>{0x100, 109, 0, 1, 24, 48}));
  // The two word lists differ in the first word: the code has its real format 0x100, the dump the
  // zero that stands in its place.
  EXPECT_EQ(record.dumpWords, (std::vector<std::uint16_t>{0, 109, 0, 1, 24, 48}));
  EXPECT_EQ(record.CarrierKHz(), 0.0f);
}

}  // namespace
}  // namespace cfgtest
