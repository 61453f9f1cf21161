// Writes the bundled example configuration file.
#include <cstdio>

#include "tests/support/example_config.h"
#include "tests/support/file_bytes.h"

// Builds the configuration in memory, then writes its bytes to the one path given; any other
// argument count prints the usage and returns 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: make_example output.ccf\n", stderr);
    return 1;
  }
  const cfgtest::ConfigBuilder config = cfgtest::BuildExampleConfig();
  const auto& bytes = config.Bytes();
  cfgtest::WriteFileBytes(argv[1], std::string(bytes.begin(), bytes.end()));
  return 0;
}
