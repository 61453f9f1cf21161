// Writes the fuzzer's seed corpus into a folder.
#include <cstdio>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/fuzz_seeds.h"

// Saves every configuration from FuzzSeeds as its name plus ".ccf" under the one folder argument;
// any other number of arguments prints the usage and returns 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: make_fuzz_corpus folder\n", stderr);
    return 1;
  }
  for (const cfgtest::NamedConfig& seed : cfgtest::FuzzSeeds()) {
    const auto& bytes = seed.config.Bytes();
    cfgtest::WriteFileBytes(std::string(argv[1]) + "/" + seed.name + ".ccf",
                            std::string(bytes.begin(), bytes.end()));
  }
  return 0;
}
