// Writes the bundled screens example: a colour-screen setup in full-size
// records, with icons, colours and every kind of action, for painting.
#include <cstdio>

#include "tests/support/file_bytes.h"
#include "tests/support/screens_config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: make_screens_example output.ccf\n", stderr);
    return 1;
  }
  const cfgtest::ConfigBuilder config = cfgtest::BuildScreensConfig();
  const auto& bytes = config.Bytes();
  cfgtest::WriteFileBytes(argv[1], std::string(bytes.begin(), bytes.end()));
  return 0;
}
