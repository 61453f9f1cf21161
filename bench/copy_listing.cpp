// The baseline that cfgshow's time is measured against: reads a file the way
// cfgshow does (one read of at most 512 KiB) and writes a text listing of the
// given size, made of the file's 16-bit words in hexadecimal, as cfgshow's
// dumps are.
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("use: copy_listing input output bytes\n", stderr);
    return 1;
  }
  std::vector<unsigned char> image(512 * 1024);
  std::FILE* input = std::fopen(argv[1], "rb");
  if (input == nullptr) return 2;
  const std::size_t loaded = std::fread(image.data(), 1, image.size(), input);
  std::fclose(input);
  std::FILE* output = std::fopen(argv[2], "w");
  if (output == nullptr || loaded < 2) return 2;
  const long target = std::atol(argv[3]);
  long written = 0;
  std::size_t at = 0;
  int column = 0;
  while (written < target) {
    if (at + 1 >= loaded) at = 0;
    written += std::fprintf(output, "%04X ", image[at] << 8 | image[at + 1]);
    at += 2;
    if (++column == 16) {
      written += std::fprintf(output, "\n");
      column = 0;
    }
  }
  return std::fclose(output) == 0 ? 0 : 2;
}
