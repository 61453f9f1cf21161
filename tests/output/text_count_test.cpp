// The size of the text listing as it is counted beside the other formats
// (its dumps counted, not written) equals the size of the text listing as
// written, after every event of the walk: the walk's size limit stops both at
// the same place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config_image.h"
#include "config/file_format.h"
#include "config/listing_walk.h"
#include "output/listing_writer.h"
#include "output/text_listing.h"
#include "tests/support/config_builder.h"
#include "tests/support/golden_files.h"
#include "tests/support/listing_capture.h"
#include "tests/support/random_configs.h"
#include "tests/support/signal_builder.h"

namespace cfgtest {
namespace {

// Takes in what it is given, keeping only its length.
class ByteCount : public ByteDestination {
 public:
  bool Write(const char*, std::size_t size) override {
    bytes += size;
    return true;
  }
  std::uint64_t bytes = 0;
};

// Every event goes to a text listing that is written and to one that is
// only counted; their sizes are compared after each. The walk's limit rests
// on the written one.
class WrittenBesideCounted : public MeasuredListing {
 public:
  WrittenBesideCounted(bool crlf, bool extended)
      : written_(file_, crlf),
        counted_(crlf),
        text_(written_, extended),
        count_(counted_, extended) {}

#define CFGSHOW_BOTH(call) \
  do {                     \
    text_.call;            \
    count_.call;           \
    Compare(#call);        \
  } while (false)

  void BeginList(const char* listName) override { CFGSHOW_BOTH(BeginList(listName)); }
  void EndList() override { CFGSHOW_BOTH(EndList()); }
  void BeginDevice(const DeviceEvent& device) override { CFGSHOW_BOTH(BeginDevice(device)); }
  void EndDevice() override { CFGSHOW_BOTH(EndDevice()); }
  void BeginHardKey(const HardKeyEvent& key) override { CFGSHOW_BOTH(BeginHardKey(key)); }
  void EndHardKey() override { CFGSHOW_BOTH(EndHardKey()); }
  void BeginPanel(const PanelEvent& panel) override { CFGSHOW_BOTH(BeginPanel(panel)); }
  void EndPanel() override { CFGSHOW_BOTH(EndPanel()); }
  void BeginFrame(const FrameEvent& frame) override { CFGSHOW_BOTH(BeginFrame(frame)); }
  void EndFrame() override { CFGSHOW_BOTH(EndFrame()); }
  void BeginButton(const ButtonEvent& button) override { CFGSHOW_BOTH(BeginButton(button)); }
  void EndButton() override { CFGSHOW_BOTH(EndButton()); }
  void UnknownChild(const UnknownChildEvent& child) override { CFGSHOW_BOTH(UnknownChild(child)); }
  void OtherAction(const OtherActionEvent& action) override { CFGSHOW_BOTH(OtherAction(action)); }
  void IrCode(const IrCodeEvent& code) override {
    CFGSHOW_BOTH(IrCode(code));
    if (!code.record.dumpErrors.empty()) ++cutDumps;
  }
  void ReadError() override { CFGSHOW_BOTH(ReadError()); }
  void CycleFound(CycleKind kind, const char* listName, std::uint32_t address) override {
    CFGSHOW_BOTH(CycleFound(kind, listName, address));
  }
  void LimitReached(LimitKind kind) override {
    CFGSHOW_BOTH(LimitReached(kind));
    stopped = true;
  }
  void EndListing() override { CFGSHOW_BOTH(EndListing()); }

#undef CFGSHOW_BOTH

  bool WantsExtendedDecodes() const override { return text_.WantsExtendedDecodes(); }
  std::uint64_t TextBytes() const override { return written_.Bytes(); }

  // After the walk: what reached the file, against the count.
  void Finish() {
    ASSERT_TRUE(written_.Finish());
    counted_.Finish();
    EXPECT_EQ(file_.bytes, counted_.Bytes());
  }

  std::size_t events = 0;
  std::size_t cutDumps = 0;
  bool stopped = false;
  std::size_t mismatches = 0;
  std::string firstMismatch;

 private:
  void Compare(const char* event) {
    ++events;
    if (written_.Bytes() == counted_.Bytes() || mismatches++ > 0) return;
    firstMismatch = std::string(event) + " (event " + std::to_string(events) + "): written " +
                    std::to_string(written_.Bytes()) + ", counted " +
                    std::to_string(counted_.Bytes());
  }

  ByteCount file_;
  ListingWriter written_;
  ListingWriter counted_;
  TextListing text_;
  TextListing count_;
};

struct Seen {
  std::size_t cutDumps;  // codes whose dumps run past the file
  bool stopped;          // at a limit
};

Seen ExpectCountedAsWritten(const NamedConfig& input, bool crlf, bool extended,
                            WalkLimits limits = {}) {
  SCOPED_TRACE(input.name + (crlf ? " CR LF" : " LF") + (extended ? " extended" : ""));
  auto image = std::make_unique<ConfigImage>();
  image->Load(input.config.Bytes().data(), input.config.Bytes().size());
  WrittenBesideCounted listing(crlf, extended);
  ListingWalk(*image, listing, TestLibrary(), limits).ListAll();
  listing.Finish();
  EXPECT_GT(listing.events, 0u);
  EXPECT_EQ(listing.mismatches, 0u) << listing.firstMismatch;
  return {listing.cutDumps, listing.stopped};
}

// Names and dumps that count unlike the plain ones: line ends and bytes
// from 0x80 within the names (each line end two bytes with CR LF), a code
// whose pair counts disagree with its size, one of a format that is not
// analysed, and a code at the end of a file cut within its dump.
NamedConfig OddCodes() {
  ConfigBuilder config;
  IrCode inconsistent = LearnedCode("broken", 38.0, NecFrame(7, 8, 9, 0xF6));
  inconsistent.totalAdjust = 4;
  IrCode unanalysed;
  unanalysed.format = 0x5000;
  unanalysed.onceWords = {1, 2, 3, 4};
  const std::vector<std::uint32_t> codes = {
      config.IrCodeRecord(
          LearnedCode("two\nlines\r\n", 38.0, NecFrame(1, 2, 3, 0xFC), NecRepeatFrame())),
      config.IrCodeRecord(LearnedCode("\xE9t\xE9", 36.0, NecFrame(4, 5, 6, 0xF9))),
      config.IrCodeRecord(inconsistent), config.IrCodeRecord(unanalysed)};
  std::vector<Child> buttons;
  for (const std::uint32_t code : codes) {
    buttons.push_back(ButtonChild(config.Button("b\n", config.IrActions({code}))));
  }
  // The last code's record comes after every other, so that the cut falls
  // within its dump.
  const std::uint32_t lastActions = config.IrActions({0});
  buttons.push_back(ButtonChild(config.Button("b\n", lastActions)));
  Device device{"dev\nice"};
  device.firstPanel = config.Panel("pan\nel", buttons);
  config.SetLists(config.DeviceRecord(device), 0, 0);
  config.Put32(lastActions + kActionEntries + kActionIrCode,
               config.IrCodeRecord(LearnedCode("cut", 40.0, NecFrame(10, 11, 12, 0xF3))));
  config.Truncate(static_cast<std::uint32_t>(config.Bytes().size() - 6));
  return {"odd_codes", config};
}

TEST(TextCount, EqualsTheWrittenTextAfterEveryEventOfEveryGoldenInput) {
  // The fuzzer's seeds, the reduced realistic file and the crafted worst
  // cases (which stop at the walk's limits).
  for (const NamedConfig& input : GoldenInputs()) {
    ExpectCountedAsWritten(input, false, false);
    ExpectCountedAsWritten(input, true, false);
  }
}

TEST(TextCount, EqualsTheWrittenTextOfOddAndRandomFiles) {
  std::vector<NamedConfig> inputs = GeneratedFiles(40);
  inputs.push_back(OddCodes());
  std::size_t cutDumps = 0;
  for (const NamedConfig& input : inputs) {
    for (const bool crlf : {false, true}) {
      cutDumps += ExpectCountedAsWritten(input, crlf, false).cutDumps;
      ExpectCountedAsWritten(input, crlf, true);
    }
  }
  EXPECT_GT(cutDumps, 0u);
}

TEST(TextCount, EqualsTheWrittenTextWhereTheSizeLimitStopsTheWalk) {
  const NamedConfig realistic{"realistic_reduced", BuildRealisticConfig(80 * 1024)};
  for (const std::uint64_t listingBytes : {1u, 5000u, 77777u}) {
    EXPECT_TRUE(
        ExpectCountedAsWritten(realistic, true, false, {kWalkStepLimit, listingBytes}).stopped);
    EXPECT_TRUE(
        ExpectCountedAsWritten(realistic, false, true, {kWalkStepLimit, listingBytes}).stopped);
  }
}

}  // namespace
}  // namespace cfgtest
