// Random files whose records are referenced from several places list exactly
// as the plain walk of the file format says: the program's listing and the
// reference walk's, compared byte for byte, with and without a decoder
// library, with cycles, and damaged files within bounds on the walk.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/support/decoder_fixture.h"
#include "tests/support/reference_runs.h"

namespace cfgtest {
namespace {

TEST(SharedRecords, ListAtEveryPlaceAsThePlainWalkSays) {
  RandomConfigOptions options;
  options.shareRecords = true;
  const RunFigures figures = ExpectListingsAsTheReference(1, 2000, options);
  figures.Print("shared records");
  ExpectSharing(figures);
  EXPECT_EQ(figures.deviceCycles + figures.panelCycles + figures.frameCycles, 0);
}

// A fake library that claims protocols of the built-in decoders, whose
// decodes are then left out, and reports a decode of its own for every code.
TEST(SharedRecords, ListAtEveryPlaceWithADecoderLibrary) {
  ScopedClaims claims({"NEC", "SONY12", "RC5", "JVC1", "s42", "DENON", "X10IR", "Furby"},
                      FakeDecodes::kOnePerCode);
  RandomConfigOptions options;
  options.shareRecords = true;
  const RunFigures figures = ExpectListingsAsTheReference(2001, 1000, options);
  figures.Print("shared records, decoder library");
  ExpectSharing(figures);
  EXPECT_GT(figures.withLibraryDecodes, figures.files * 9 / 10);
  EXPECT_TRUE(ScopedClaims::WasAsked("NEC"));
}

TEST(SharedRecords, CyclesEndWhereThePlainWalkEndsThem) {
  RandomConfigOptions options;
  options.shareRecords = true;
  options.allowCycles = true;
  const RunFigures figures = ExpectListingsAsTheReference(1, 300, options);
  figures.Print("cycles");
  const int fairShare = figures.files / 10;
  EXPECT_GT(figures.deviceCycles, fairShare);
  EXPECT_GT(figures.panelCycles, fairShare);
  EXPECT_GT(figures.frameCycles, fairShare);
}

TEST(SharedRecords, DamagedFilesEndWithALineEndAndListAsThePlainWalk) {
  RandomConfigOptions options;
  options.shareRecords = true;
  options.allowCycles = true;
  options.damage = true;
  constexpr std::uint32_t kFiles = 300;
  const std::uint32_t compared = ExpectDamagedListingsAsTheReference(1, kFiles, options);
  std::cout << "damaged files: " << kFiles << " listed, " << compared
            << " within the limits compared\n";
  EXPECT_GT(compared, kFiles * 9 / 10);
}

}  // namespace
}  // namespace cfgtest
