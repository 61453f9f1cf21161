// The bounds on the walk of a configuration file: records referenced more
// than once, and the limits on work and listing size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "config/config_image.h"
#include "config/ir_code_record.h"
#include "config/listing_walk.h"
#include "decoders/code_analysis.h"
#include "export/export_writer.h"
#include "output/export_listing.h"
#include "output/listing.h"
#include "output/listing_tee.h"
#include "output/listing_writer.h"
#include "tests/support/config_builder.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/decoder_fixture.h"
#include "tests/support/listing_capture.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// Builds small configurations in memory, lists them through ListConfig or through a ListingWalk of
// their own, and checks the text, the steps counted or the queries made to a decoder library.
// Records are built from the leaves up, because a builder call returns the address that the
// referring record needs; SetLists then names the first device of each list. The tests on shared
// records come first, then those that set low limits to force a stop, and last the crafted large
// files. Matches are counted from each next character, so overlapping ones count too.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A code of a format that is not analysed: its text is its dump alone.
IrCode DumpOnlyCode(std::uint16_t tag) {
  // The dump shows the format and then the frequency word, so the tag tells codes apart: tag 1
  // lists as "7000 0001 0000 0000 ".
  IrCode code;
  code.format = 0x7000;
  code.frequencyWord = tag;
  return code;
}

IrCode JvcCode() {
  return LearnedCode("Guide", 38.0, JvcFrame(3, 21, true), JvcFrame(3, 21, false));
}

// Steps come first, then bytes. Both have the same type, so a call with the two swapped would
// still compile.
std::string ListWithin(const ConfigBuilder& config, std::uint64_t stepLimit,
                       std::uint64_t listingLimit) {
  return ListConfig(config, {stepLimit, listingLimit});
}

TEST(BoundedWalk, ListsAFrameAtEveryPlaceThatRefersToIt) {
  ConfigBuilder config;
  const std::uint32_t button =
      config.Button("B", config.IrActions({config.IrCodeRecord(DumpOnlyCode(1))}));
  const std::uint32_t inner = config.Frame({ButtonChild(button)});
  const std::uint32_t middle = config.Frame({FrameChild(inner), FrameChild(inner)});
  const std::uint32_t outer = config.Frame({FrameChild(middle), FrameChild(middle)});
  Device device{"TV"};
  // The second reference has its top bit set and is expected to reach the same frame as the plain
  // address.
  device.firstPanel = config.Panel("P", {FrameChild(outer), FrameChild(inner | 0x80000000u)});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  std::string buttons;
  // The inner frame holds one button, the middle one lists it twice and the outer one lists the
  // middle twice, which gives 2 * 2 = 4; the panel's own reference to the inner frame adds 1.
  for (int i = 0; i < 4 + 1; ++i) buttons += "\n\t\"B\"\t7000 0001 0000 0000 \n";
  // The comparison runs to the end of the text, so a further or a missing button fails it.
  EXPECT_EQ(text.substr(text.find("\npanel")), "\npanel \"P\"" + buttons);
}

// X and Z start at panel A, which leads on to B, while Y starts at B. The walk must therefore list
// B three times and A twice, although X is in the first list and Y and Z are in the second.
TEST(BoundedWalk, ListsAPanelChainSharedByDevicesOfAnyListAtEachDevice) {
  ConfigBuilder config;
  const std::uint32_t second = config.Panel("B", {});
  const std::uint32_t first = config.Panel("A", {}, second);
  Device x{"X"};
  x.firstPanel = first;
  Device y{"Y"};
  y.firstPanel = second;
  Device z{"Z"};
  z.firstPanel = first;
  const std::uint32_t deviceZ = config.DeviceRecord(z);
  const std::uint32_t deviceX = config.DeviceRecord(x);
  // Z's record is made before Y's because Y must hold its address.
  y.next = deviceZ;
  const std::uint32_t deviceY = config.DeviceRecord(y);
  config.SetLists(deviceX, deviceY, 0);
  EXPECT_EQ(ListConfig(config), "\n\nHOME(" + Hex8(deviceX) + ") \"X\"\npanel \"A\"\npanel \"B\"" +
                                    "\n\nDEVICE(" + Hex8(deviceY) + ") \"Y\"\npanel \"B\"" +
                                    "\n\nDEVICE(" + Hex8(deviceZ) +
                                    ") \"Z\"\npanel \"A\"\npanel \"B\"");
}

TEST(BoundedWalk, ListsACodeReferencedAgainWithTheSameText) {
  // Without decodes the test would only compare dumps and say nothing about analysed text.
  ASSERT_NE(DecodesOf(JvcCode()), "");
  const std::string codeText = ListingOf(JvcCode());
  ConfigBuilder config;
  const std::uint32_t code = config.IrCodeRecord(JvcCode());
  const std::uint32_t other = config.IrCodeRecord(DumpOnlyCode(9));
  Device device{"Sat"};
  device.volumeUp = config.IrActions({code, other, code | 0x80000000u});
  device.firstPanel =
      config.Panel("P", {ButtonChild(config.Button("G", config.IrActions({code})))});
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string text = ListConfig(config);
  // Two references are under the volume key, one of them with the top bit set, and one is under
  // the button.
  EXPECT_EQ(Occurrences(text, codeText), 3u) << text;
  EXPECT_NE(text.find("\n\tVol+  " + codeText + ListingOf(DumpOnlyCode(9)) + codeText),
            std::string::npos);
}

// Without a library, a code's analysis counts once against the work limit,
// at its first reference, however often the code is referenced (a second
// reference may analyse it again, a third takes the decodes kept), and every
// reference lists the same text; with the extended decodes too.
TEST(BoundedWalk, CountsTheAnalysisOfACodeReferencedAgainOnce) {
  struct Walked {
    std::uint64_t steps;
    std::string text;
  };
  // Each call builds its own configuration and walk, so no decodes or steps carry over between the
  // counts compared below.
  auto walk = [](int references, bool extended) {
    ConfigBuilder config;
    const std::uint32_t code = config.IrCodeRecord(JvcCode());
    Device device{"Sat"};
    // The parentheses make a vector of that many equal addresses; with 0 the key has an empty
    // list, which gives the cost of the walk without any code.
    device.action = config.IrActions(std::vector<std::uint32_t>(references, code));
    config.SetLists(config.DeviceRecord(device), 0, 0);
    ConfigImage image;
    image.Load(config.Bytes().data(), config.Bytes().size());
    std::string text;
    StringDestination destination(text);
    ListingWriter writer(destination, false);
    ListingTee tee(writer, nullptr, extended);
    ListingWalk listing(image, tee, nullptr);
    listing.ListAll();
    writer.Finish();
    return Walked{listing.Steps(), text};
  };
  ConfigBuilder single;
  const std::uint32_t address = single.IrCodeRecord(JvcCode());
  ConfigImage image;
  image.Load(single.Bytes().data(), single.Bytes().size());
  // The analysis is measured on the code as read back from an image, not on the code as it was
  // built.
  IrCodeRecord record;
  ReadIrCodeRecord(image, address, record);
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "built-in");
    std::vector<Decode> decodes;
    const std::uint64_t analysis = CodeAnalyzer(nullptr, extended).Analyze(record.code, decodes);
    // With an analysis of 0 steps the sums below could not show whether it is counted once or at
    // every reference.
    ASSERT_GT(analysis, 0u);
    const Walked none = walk(0, extended);
    const Walked once = walk(1, extended);
    const Walked twice = walk(2, extended);
    const Walked fourTimes = walk(4, extended);
    // With n steps for no reference, r for each one and a for the analysis, the walks take n,
    // n+r+a, n+2r+a and n+4r+a. If the second reference counted the analysis again, this
    // difference would be r+a and the first check below would fail.
    const std::uint64_t perReference = twice.steps - once.steps;
    EXPECT_EQ(once.steps, none.steps + perReference + analysis);
    EXPECT_EQ(fourTimes.steps, once.steps + 3 * perReference);
    // The key's codes, up to the listing's line end.
    auto codes = [](const std::string& text) {
      const std::string heading = "\n\tAction ";
      const std::size_t at = text.find(heading);
      return at == std::string::npos ? "" : text.substr(at + heading.size());
    };
    // Drops the line end. If the heading was not found, the size of 0 wraps round, the result
    // stays empty and the next assertion fails.
    const std::string code = codes(once.text).substr(0, codes(once.text).size() - 1);
    ASSERT_NE(code.find("freq="), std::string::npos);
    EXPECT_EQ(codes(fourTimes.text), code + code + code + code + "\n");
  }
}

TEST(BoundedWalk, AsksALoadedLibraryAgainForEveryReference) {
  auto askedFor = [](int references) {
    ConfigBuilder config;
    const std::uint32_t code = config.IrCodeRecord(JvcCode());
    Device device{"Sat"};
    device.action = config.IrActions(std::vector<std::uint32_t>(references, code));
    config.SetLists(config.DeviceRecord(device), 0, 0);
    // Claims no protocol. It has to exist before the listing is made and until the queries are
    // read.
    ScopedClaims claims({});
    ListConfig(config);
    return ScopedClaims::Asked().size();
  };
  const std::size_t once = askedFor(1);
  // Rules out that the next check passes as 0 == 3 * 0. That check also needs every run to count
  // from nothing: queries left from the first would give four times as many.
  EXPECT_GT(once, 0u);
  EXPECT_EQ(askedFor(3), 3 * once);
}

TEST(BoundedWalk, StopsOnceTheWorkLimitIsPassed) {
  // The first code alone takes more than the limit; the walk lists it whole,
  // then stops before the second and lists nothing of the lists after it.
  const IrCode first = AlternatingSpacesCode("First", 600, true);
  ConfigBuilder config;
  const std::uint32_t firstCode = config.IrCodeRecord(first);
  Device device{"D"};
  device.action = config.IrActions({firstCode, config.IrCodeRecord(DumpOnlyCode(2))});
  Device later{"Later"};
  config.SetLists(config.DeviceRecord(device), config.DeviceRecord(later), 0);
  // Shows that the second code and the later device are listed under the normal limits, so that
  // their absence below comes from the lower one.
  const std::string whole = ListWithin(config, kWalkStepLimit, kListingLimitBytes);
  EXPECT_NE(whole.find(ListingOf(DumpOnlyCode(2))), std::string::npos);
  EXPECT_NE(whole.find("\"Later\""), std::string::npos);
  const std::string stopped = ListWithin(config, 100000, kListingLimitBytes);
  const std::string expectedEnd = ListingOf(first) + "\nError: too much work, listing stopped";
  // A shorter text would make the subtraction below wrap and substr throw.
  ASSERT_GE(stopped.size(), expectedEnd.size());
  EXPECT_EQ(stopped.substr(stopped.size() - expectedEnd.size()), expectedEnd);
  EXPECT_EQ(stopped.find("\"Later\""), std::string::npos);
}

TEST(BoundedWalk, StopsOnceTheListingIsTooLong) {
  ConfigBuilder config;
  std::vector<Child> buttons;
  // Each button lists as 27 characters, so 100 of them take about 2700 and pass the limit of 1000
  // well before the end. The differing tags let the prefix comparison notice a skipped or
  // reordered button.
  for (std::uint16_t i = 0; i < 100; ++i) {
    buttons.push_back(
        ButtonChild(config.Button("B", config.IrActions({config.IrCodeRecord(DumpOnlyCode(i))}))));
  }
  Device device{"D"};
  device.firstPanel = config.Panel("P", buttons);
  config.SetLists(config.DeviceRecord(device), 0, 0);
  const std::string whole = ListWithin(config, kWalkStepLimit, kListingLimitBytes);
  const std::string stopped = ListWithin(config, kWalkStepLimit, 1000);
  const std::string error = "\nError: listing too long, listing stopped";
  // The limit counts the bytes as the platform's text file holds them.
  auto fileBytes = [](const std::string& text) {
    // In memory a line end is one character; where text files use CR LF it counts as two.
    const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return text.size() + (kTextLineEndsCrLf ? lineEnds : 0);
  };
  ASSERT_GT(fileBytes(stopped), 1000u);
  // The error text itself is added after the limit is passed, so it is taken off before the listed
  // part is measured.
  const std::string listed = stopped.substr(0, stopped.size() - error.size());
  EXPECT_EQ(stopped.substr(listed.size()), error);
  EXPECT_EQ(whole.substr(0, listed.size()), listed);
  // It stops at the first item after the limit: one button's text at most.
  EXPECT_LT(fileBytes(listed), 1000u + fileBytes("\n\t\"B\"" + ListingOf(DumpOnlyCode(99))));
}

TEST(BoundedWalk, ListsEveryCraftedWorstCaseWithinBounds) {
  for (const NamedConfig& crafted : CraftedWorstCases()) {
    ASSERT_LE(crafted.config.Bytes().size(), kFullFileBytes) << crafted.name;
    const std::string text = ListConfig(crafted.config);
    // 64 MiB is 67108864 bytes. The code being listed when the listing limit is passed may still
    // add its text, so the total can exceed that limit.
    EXPECT_LT(text.size(), std::size_t{64} << 20) << crafted.name;
  }
}

TEST(BoundedWalk, ExportsTheCraftedFilesWithinTheirBounds) {
  // Device names of 255 characters at every code: far more export than
  // listing. Each export stops where the listing would or at its own bound,
  // and says so in one note; its notes are at most 100 and a count.
  const ConfigBuilder config = BuildManyNamedDevices(3000, 250);
  auto image = std::make_unique<ConfigImage>();
  image->Load(config.Bytes().data(), config.Bytes().size());
  const struct {
    OutputFormat format;
    bool stopsAtItsBound;
    bool countsNotes;
  } cases[] = {{OutputFormat::kFlipper, false, true},
               {OutputFormat::kLirc, true, false},
               {OutputFormat::kBroadlink, false, true},
               {OutputFormat::kCsv, true, false},
               {OutputFormat::kEsphome, true, false}};
  for (const auto& c : cases) {
    const std::string what = FormatName(c.format);
    ExportFileCollector files;
    ExportSummary summary;
    ASSERT_TRUE(ExportImage(c.format, *image, nullptr, files, &summary)) << what;
    std::uint64_t bytes = 0;
    for (const ExportFile& file : files.Files()) bytes += file.text.size();
    EXPECT_LE(bytes, kExportLimitBytes) << what;
    // The lower bound makes sure that the case really produces a large export.
    EXPECT_GT(bytes, kExportLimitBytes / 4) << what;
    EXPECT_EQ(summary.stopped.rfind("export stopped at 64 MiB, ", 0) == 0, c.stopsAtItsBound)
        << what << ": " << summary.stopped;
    // The extra one is the closing note that gives the count.
    EXPECT_LE(summary.notes.size(), kMostNotes + 1) << what;
    // The three bytes are an ellipsis in UTF-8. The check for an empty list must come first, as
    // back() needs an element.
    EXPECT_EQ(!summary.notes.empty() && summary.notes.back().rfind("\xE2\x80\xA6 and ", 0) == 0,
              c.countsNotes)
        << what;
  }
}

}  // namespace
}  // namespace cfgtest
