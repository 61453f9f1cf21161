// The exports of whole configuration files (the example, the seeds of the
// fuzzer and a realistic file): every IR code action becomes a signal of its
// target or a note that says why it is left out, the files keep their
// formats' rules, and what they send is what the codes hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/config_image.h"
#include "export/export_model.h"
#include "output/export_listing.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/export_fixtures.h"
#include "tests/support/export_readers.h"
#include "tests/support/flipper_checker.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/listing_capture.h"
#include "tests/support/random_configs.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

std::vector<NamedConfig> Files() {
  std::vector<NamedConfig> files = FuzzSeeds();
  files.push_back({"realistic_reduced", BuildRealisticConfig(80 * 1024)});
  for (NamedConfig& generated : GeneratedFiles(40)) files.push_back(std::move(generated));
  return files;
}

std::vector<std::uint32_t> Numbers(const std::string& text) {
  std::vector<std::uint32_t> numbers;
  for (const char* at = text.c_str(); *at != '\0';) {
    char* end = nullptr;
    numbers.push_back(static_cast<std::uint32_t>(std::strtoul(at, &end, 10)));
    if (end == at) break;
    at = end;
  }
  return numbers;
}

// Walks the model's signals in order beside what a target sent for them (in
// the same order) and its left-out notes: each signal is either sent, and
// then checked by the caller, or named by the next note.
template <class CheckSent>
void ExpectEverySignalSentOrLeftOut(const std::vector<ExportDevice>& model, std::size_t sentCount,
                                    const std::vector<std::string>& notes, CheckSent checkSent) {
  std::size_t sent = 0;
  std::size_t note = 0;
  for (const ExportDevice& device : model) {
    for (const ExportSignal& signal : device.signals) {
      if (note < notes.size() && notes[note].find(Hex8(signal.address)) != std::string::npos) {
        ++note;
        continue;
      }
      ASSERT_LT(sent, sentCount) << "signal " << signal.name << " is neither sent nor noted";
      checkSent(signal, sent++);
    }
  }
  EXPECT_EQ(sent, sentCount) << "more signals sent than the file holds";
  EXPECT_EQ(note, notes.size()) << "notes left over";
}

TEST(ExportOfFiles, FlipperFilesHoldEverySignal) {
  for (const NamedConfig& file : Files()) {
    SCOPED_TRACE(file.name);
    const std::vector<ExportDevice> model = ExportModelOf(file.config);
    const ExportResult result = ExportFlipper(model);
    std::vector<FlipperSignalRead> signals;
    for (const ExportFile& exported : result.files) {
      const FlipperFileRead read = ReadFlipperFile(exported.text);
      EXPECT_EQ(read.problems, Problems{}) << exported.name;
      EXPECT_EQ(exported.text.find('\r'), std::string::npos);
      signals.insert(signals.end(), read.signals.begin(), read.signals.end());
    }
    ExpectEverySignalSentOrLeftOut(
        model, signals.size(), LeftOutNotes(result.notes),
        [&](const ExportSignal& signal, std::size_t i) {
          if (signals[i].Value("type") == "raw") {
            EXPECT_EQ(Numbers(signals[i].Value("data")), signal.durationsUs) << signal.name;
          } else {
            // The Flipper sends the code's first frame within its decoder's windows.
            EXPECT_FALSE(signal.decodes.empty()) << signal.name;
            EXPECT_EQ(FlipperMismatch(signals[i], signal.carrierHz, signal.durationsUs), "")
                << signal.name;
          }
        });
  }
}

TEST(ExportOfFiles, BroadlinkPacketsDecodeBackToEverySignal) {
  constexpr double kTickUs = kBroadlinkTickUs;
  for (const NamedConfig& file : Files()) {
    SCOPED_TRACE(file.name);
    const std::vector<ExportDevice> model = ExportModelOf(file.config);
    const ExportResult result = ExportBroadlink(model);
    // A file of no code to send gets no file; then every code is noted.
    ASSERT_LE(result.files.size(), 1u);
    std::vector<std::string> packets;
    for (const ExportFile& exported : result.files) {
      const BroadlinkFileRead read = ReadBroadlinkFile(exported.text);
      EXPECT_EQ(read.problems, Problems{});
      for (const BroadlinkDeviceRead& device : read.devices) {
        for (const auto& code : device.codes) packets.push_back(code.second);
      }
    }
    ExpectEverySignalSentOrLeftOut(
        model, packets.size(), LeftOutNotes(result.notes),
        [&](const ExportSignal& signal, std::size_t i) {
          Problems problems;
          const std::vector<std::uint32_t> ticks = BroadlinkPacketTicks(packets[i], problems);
          EXPECT_EQ(problems, Problems{});
          ASSERT_EQ(ticks.size(), signal.durationsUs.size()) << signal.name;
          for (std::size_t k = 0; k < ticks.size(); ++k) {
            const double durationUs = std::min<double>(signal.durationsUs[k], 65535 * kTickUs);
            EXPECT_LE(std::abs(ticks[k] * kTickUs - durationUs), kTickUs / 2 + 1e-9)
                << signal.name << " duration " << k;
          }
        });
  }
}

// The durations of a learned code's Pronto hex, the last line of its text in
// the listing: once part, then one copy of the repeat part.
std::vector<double> ProntoDurationsUs(const std::string& listedCode) {
  const std::string hex = listedCode.substr(listedCode.rfind('\t') + 1);
  std::vector<unsigned long> words;
  for (const char* at = hex.c_str(); *at != '\0';) {
    char* end = nullptr;
    const unsigned long word = std::strtoul(at, &end, 16);
    if (end == at) break;
    words.push_back(word);
    at = end;
  }
  constexpr double kProntoUnitStepUs = 0.241246;
  std::vector<double> durations;
  for (std::size_t i = 4; i < words.size(); ++i) {
    durations.push_back(static_cast<double>(words[i]) * static_cast<double>(words[1]) *
                        kProntoUnitStepUs);
  }
  return durations;
}

// Every duration of the bundled example's whole Broadlink export, read back
// from its packets, lies within half a tick of the Pronto hex it came from.
TEST(ExportOfFiles, BroadlinkTicksOfTheExampleAreItsProntoDurations) {
  const std::string bytes = ReadFileBytes(ExampleFile());
  const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
  const IrCodeLister lister(image);
  auto config = std::make_unique<ConfigImage>();
  config->Load(image.data(), image.size());
  const std::vector<ExportDevice> model = ExportDevicesOf(*config, nullptr);
  const ExportResult result = ExportBroadlink(model);
  const BroadlinkFileRead read = ReadBroadlinkFile(result.files.at(0).text);
  ASSERT_EQ(read.problems, Problems{});
  std::vector<std::string> packets;
  for (const BroadlinkDeviceRead& device : read.devices) {
    for (const auto& code : device.codes) packets.push_back(code.second);
  }
  ASSERT_FALSE(packets.empty());
  ExpectEverySignalSentOrLeftOut(
      model, packets.size(), LeftOutNotes(result.notes),
      [&](const ExportSignal& signal, std::size_t i) {
        const std::string listed = lister.At(signal.address);
        SCOPED_TRACE(listed);
        const std::vector<double> pronto = ProntoDurationsUs(listed);
        Problems problems;
        const std::vector<std::uint32_t> ticks = BroadlinkPacketTicks(packets[i], problems);
        EXPECT_EQ(problems, Problems{});
        ASSERT_EQ(ticks.size(), pronto.size());
        for (std::size_t k = 0; k < ticks.size(); ++k) {
          EXPECT_LE(std::abs(ticks[k] * kBroadlinkTickUs - pronto[k]), kBroadlinkTickUs / 2)
              << "duration " << k;
        }
      });
}

TEST(ExportOfFiles, LircRemotesHoldEveryCodeUpToItsLastMark) {
  for (const NamedConfig& file : Files()) {
    SCOPED_TRACE(file.name);
    const std::vector<ExportDevice> model = ExportModelOf(file.config);
    const ExportResult result = ExportLirc(model);
    // A file of no code LIRC can send gets no file; then every code is noted.
    ASSERT_LE(result.files.size(), 1u);
    const std::string text = result.files.empty() ? "" : result.files[0].text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const LircConfRead read = ReadLircConf(text);
    if (!text.empty()) {
      EXPECT_EQ(read.problems, Problems{});
    }
    EXPECT_EQ(read.remotes.empty(), text.empty());
    // LIRC groups a device's codes by carrier: the buttons, each with the
    // remote's gap in place of its final space, match the sent codes as a set.
    std::vector<std::vector<std::uint32_t>> buttons;
    for (const LircRemote& remote : read.remotes) {
      for (const LircButton& button : remote.buttons) {
        buttons.push_back(button.durationsUs);
        buttons.back().push_back(static_cast<std::uint32_t>(remote.gap));
      }
    }
    std::vector<std::vector<std::uint32_t>> sent;
    ExpectEverySignalSentOrLeftOut(
        model, buttons.size(), LeftOutNotes(result.notes),
        [&](const ExportSignal& signal, std::size_t) { sent.push_back(signal.durationsUs); });
    auto withoutFinalSpace = [](std::vector<std::vector<std::uint32_t>> codes) {
      for (auto& code : codes) code.pop_back();
      std::sort(codes.begin(), codes.end());
      return codes;
    };
    EXPECT_EQ(withoutFinalSpace(buttons), withoutFinalSpace(sent));

    // Every code's final space is at most a tenth longer than its remote's gap
    // and no shorter, the gap being the shortest of them (1 us for a final
    // space of 0, as lircd takes no gap of 0); no remote goes without a carrier.
    std::map<std::pair<long, std::vector<std::uint32_t>>, std::vector<std::uint32_t>> finalSpaces;
    ExpectEverySignalSentOrLeftOut(
        model, buttons.size(), LeftOutNotes(result.notes),
        [&](const ExportSignal& signal, std::size_t) {
          std::vector<std::uint32_t> sentUpToLastMark = signal.durationsUs;
          sentUpToLastMark.pop_back();
          finalSpaces[{std::lround(signal.carrierHz), sentUpToLastMark}].push_back(
              signal.durationsUs.back());
        });
    for (const LircRemote& remote : read.remotes) {
      SCOPED_TRACE(remote.name);
      EXPECT_GT(remote.frequency, 0);
      const auto gap = static_cast<std::uint64_t>(remote.gap);
      std::uint64_t shortest = UINT64_MAX;
      for (const LircButton& button : remote.buttons) {
        std::vector<std::uint32_t>& candidates =
            finalSpaces[{remote.frequency, button.durationsUs}];
        const auto fitting = std::find_if(
            candidates.begin(), candidates.end(),
            [&](std::uint32_t f) { return f == 0 ? gap == 1 : gap <= f && 10 * (f - gap) <= f; });
        ASSERT_NE(fitting, candidates.end())
            << button.name << ": no code whose final space the gap " << remote.gap << " fits";
        shortest = std::min<std::uint64_t>(shortest, std::max<std::uint32_t>(*fitting, 1));
        candidates.erase(fitting);
      }
      EXPECT_EQ(gap, shortest);
    }
  }
}

}  // namespace
}  // namespace cfgtest
