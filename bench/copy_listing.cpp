// The raw input and output floor that cfgshow's time is measured against:
// reads the file the way cfgshow does (one read of at most 512 KiB) and
// writes a buffer of the given size in 64 KiB blocks. With --per-word it
// formats the buffer first as cfgshow's dumps look, one fprintf per word.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  const bool perWord = argc == 5 && std::strcmp(argv[4], "--per-word") == 0;
  if (argc != 4 && !perWord) {
    std::fputs("use: copy_listing input output bytes [--per-word]\n", stderr);
    return 1;
  }
  std::vector<unsigned char> image(512 * 1024);
  std::FILE* input = std::fopen(argv[1], "rb");
  if (input == nullptr) return 2;
  const std::size_t loaded = std::fread(image.data(), 1, image.size(), input);
  std::fclose(input);
  std::FILE* output = std::fopen(argv[2], "wb");
  if (output == nullptr || loaded < 2) return 2;
  const long target = std::atol(argv[3]);
  if (perWord) {
    long written = 0;
    std::size_t at = 0;
    while (written < target) {
      if (at + 1 >= loaded) at = 0;
      written += std::fprintf(output, "%04X ", image[at] << 8 | image[at + 1]);
      at += 2;
    }
  } else {
    std::vector<char> listing(static_cast<std::size_t>(target), 'x');
    for (std::size_t i = 0; i < listing.size(); i++) listing[i] = static_cast<char>(image[i % loaded]);
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::size_t at = 0; at < listing.size(); at += kBlock) {
      const std::size_t size = listing.size() - at < kBlock ? listing.size() - at : kBlock;
      if (std::fwrite(listing.data() + at, 1, size, output) != size) return 2;
    }
  }
  return std::fclose(output) == 0 ? 0 : 2;
}
