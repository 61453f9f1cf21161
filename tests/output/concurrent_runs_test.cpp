// Runs of the listing hold all their state themselves: two of them, one
// after the other or side by side on two threads, list exactly as one alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "config/config_image.h"
#include "output/listing.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/example_config.h"

namespace cfgtest {
namespace {

std::string TextOf(const ConfigBuilder& config, bool json) {
  auto image = std::make_unique<ConfigImage>();
  image->Load(config.Bytes().data(), config.Bytes().size());
  std::string text;
  StringDestination destination(text);
  if (json) {
    WriteJsonListing(*image, nullptr, "file.ccf", destination);
  } else {
    WriteTextListing(*image, nullptr, destination, false);
  }
  return text;
}

TEST(ConcurrentRuns, ListAsEachRunAlone) {
  const ConfigBuilder example = BuildExampleConfig();
  const ConfigBuilder realistic = BuildRealisticConfig(200 * 1024);
  const std::string exampleText = TextOf(example, false);
  const std::string realisticJson = TextOf(realistic, true);
  ASSERT_NE(exampleText, TextOf(realistic, false));
  // One after the other in the same thread, then side by side.
  EXPECT_EQ(TextOf(example, false), exampleText);
  EXPECT_EQ(TextOf(realistic, true), realisticJson);
  for (int round = 0; round < 4; ++round) {
    std::string first, second;
    std::thread a([&] { first = TextOf(example, false); });
    std::thread b([&] { second = TextOf(realistic, true); });
    a.join();
    b.join();
    EXPECT_EQ(first, exampleText) << "round " << round;
    EXPECT_EQ(second, realisticJson) << "round " << round;
  }
}

}  // namespace
}  // namespace cfgtest
