// Writes configuration files for the checks of the JSON outputs into a
// folder: the seeds of the fuzzer (every kind of structure, damaged records
// and cycles among them), a realistic file of every protocol, and generated
// files.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/crafted_configs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/random_configs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: write_corpus folder\n", stderr);
    return 1;
  }
  std::vector<cfgtest::NamedConfig> files = cfgtest::FuzzSeeds();
  files.push_back({"realistic_reduced", cfgtest::BuildRealisticConfig(80 * 1024)});
  for (cfgtest::NamedConfig& generated : cfgtest::GeneratedFiles(60))
    files.push_back(std::move(generated));
  for (const cfgtest::NamedConfig& file : files) {
    const auto& bytes = file.config.Bytes();
    cfgtest::WriteFileBytes(std::string(argv[1]) + "/" + file.name + ".ccf",
                            std::string(bytes.begin(), bytes.end()));
  }
  return 0;
}
