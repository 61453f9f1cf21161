/* The raw input and output floor that cfgshow's time is measured against,
   written in C so that no C++ runtime is loaded: one read of the file as
   cfgshow reads it (at most 512 KiB at once) and one write of a buffer of
   the listing's size, filled with memset. With --per-word it formats that
   many bytes instead as cfgshow's dumps look, one fprintf per word. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kConfigImageSize = 512 * 1024 };

static unsigned char image[kConfigImageSize];

/* Words of the input in hexadecimal, as the dump of a code shows them,
   until `size` bytes are written. */
static int WritePerWord(FILE* output, size_t loaded, long size) {
  long written = 0;
  size_t at = 0;
  if (loaded < 2) return 2;
  while (written < size) {
    if (at + 1 >= loaded) at = 0;
    written += fprintf(output, "%04X ", image[at] << 8 | image[at + 1]);
    at += 2;
  }
  return 0;
}

static int WriteFilledBuffer(FILE* output, long size) {
  char* listing = malloc(size > 0 ? (size_t)size : 1);
  int status = 0;
  if (listing == NULL) return 2;
  memset(listing, 'x', (size_t)size);
  /* Unbuffered: the whole buffer goes out in one write. */
  setvbuf(output, NULL, _IONBF, 0);
  if (fwrite(listing, 1, (size_t)size, output) != (size_t)size) status = 2;
  free(listing);
  return status;
}

int main(int argc, char** argv) {
  const int perWord = argc == 5 && strcmp(argv[4], "--per-word") == 0;
  FILE* input;
  FILE* output;
  size_t loaded;
  long size;
  int status;
  if ((argc != 4 && !perWord) || (size = atol(argv[3])) < 0) {
    fputs("use: copy_listing input output bytes [--per-word]\n", stderr);
    return 1;
  }
  input = fopen(argv[1], "rb");
  if (input == NULL) return 2;
  loaded = fread(image, 1, sizeof image, input);
  fclose(input);
  output = fopen(argv[2], "wb");
  if (output == NULL) return 2;
  status = perWord ? WritePerWord(output, loaded, size) : WriteFilledBuffer(output, size);
  if (fclose(output) != 0) status = 2;
  return status;
}
