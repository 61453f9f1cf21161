// Writes the benchmark's configuration files into a folder: realistic.ccf, a
// full-size file of ordinary learned codes, and one file per crafted worst
// case. Each file is at most 512 KiB.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/crafted_configs.h"
#include "tests/support/file_bytes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: make_bench_files folder\n", stderr);
    return 1;
  }
  std::vector<cfgtest::NamedConfig> files;
  files.push_back({"realistic", cfgtest::BuildRealisticConfig()});
  for (cfgtest::NamedConfig& crafted : cfgtest::CraftedWorstCases())
    files.push_back(std::move(crafted));
  int status = 0;
  for (const cfgtest::NamedConfig& file : files) {
    const auto& bytes = file.config.Bytes();
    if (bytes.size() > cfgtest::kFullFileBytes) {
      std::fprintf(stderr, "%s: %zu bytes, more than 512 KiB\n", file.name.c_str(), bytes.size());
      status = 1;
    }
    cfgtest::WriteFileBytes(std::string(argv[1]) + "/" + file.name + ".ccf",
                            std::string(bytes.begin(), bytes.end()));
    std::printf("%s.ccf %zu\n", file.name.c_str(), bytes.size());
  }
  return status;
}
