#include "config/config_image.h"

#include <gtest/gtest.h>

#include "tests/support/listing_capture.h"

namespace cfgtest {
namespace {

TEST(ReadChecked, Placeholder) { EXPECT_TRUE(true); }

}  // namespace
}  // namespace cfgtest
