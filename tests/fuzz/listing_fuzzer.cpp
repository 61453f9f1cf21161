// libFuzzer entry point: the input is a configuration file. Each input is
// listed twice, without an external decoder library and with an in-process
// stand-in for one; the listing's bytes are counted, not kept. A listing that
// grows past what the walk's bounds allow is a finding. The JSON listing and
// the three exports of the same file are made too, and every reader of the
// screens (header, timers, icons, actions) is run over it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "config/config_image.h"
#include "export/export_model.h"
#include "external/external_decoder.h"
#include "output/export_listing.h"
#include "output/listing.h"
#include "tests/support/screen_capture.h"

namespace {

// The walk's bounds scaled down by 16, so that an input whose listing runs
// to its bound (millions of lines from a few kilobytes) takes seconds, not
// minutes, under the sanitizers; the walk stops the same way at them.
constexpr WalkLimits kFuzzLimits{kWalkStepLimit / 16, kListingLimitBytes / 16,
                                 kOutputLimitBytes / 16};
// The walk stops past its listing limit; the code being listed at that
// moment may still add its own text (as the program's 64 MiB against 40).
constexpr std::uint64_t kListingBound = kFuzzLimits.listingBytes + (std::uint64_t{24} << 20);

// Counts what it is given.
class CountingDestination : public ByteDestination {
 public:
  bool Write(const char*, std::size_t size) override {
    bytes += size;
    return true;
  }
  std::uint64_t bytes = 0;
};

std::int32_t DECODER_LIBRARY_CALL StandInSupportLevel(const char* name) {
  // Claims a few protocols, so that both answers reach the decoders.
  return std::strcmp(name, "NEC") == 0 || std::strcmp(name, "RC5") == 0 ||
                 std::strncmp(name, "SONY1", 5) == 0
             ? 1
             : 0;
}

// Two decodes per code, made from every argument it is given: the first with
// terminated texts, the second with texts that fill their buffers.
std::int32_t DECODER_LIBRARY_CALL StandInDecode(std::int32_t* decodeState, std::int32_t* durations,
                                                std::int32_t frequencyHz, std::int32_t oncePairs,
                                                std::int32_t repeatPairs, char* protocolName,
                                                std::int32_t* device, std::int32_t* subdevice,
                                                std::int32_t* obc, std::int32_t* commandCodes,
                                                char* miscText, char* extraText) {
  std::uint32_t sum = 0;
  for (std::int32_t i = 0; i < 2 * (oncePairs + repeatPairs); ++i) {
    sum = sum * 31 + static_cast<std::uint32_t>(durations[i]);
  }
  const std::int32_t call = decodeState[0]++;
  if (call == 0) {
    std::snprintf(protocolName, 255, "stand-in %u", sum % 8);
    *device = frequencyHz / 1000;
    *subdevice = static_cast<std::int32_t>(sum % 3) - 1;
    *obc = oncePairs;
    commandCodes[0] = static_cast<std::int32_t>(sum % 300) - 1;
    commandCodes[1] = repeatPairs;
    std::snprintf(miscText, 255, "%d pairs", oncePairs + repeatPairs);
    std::memset(extraText, 'x', 255);
  } else if (call == 1 && sum % 2 == 0) {
    std::memset(protocolName, 'N', 255);
    std::memset(miscText, 'M', 255);
  }
  return 0;
}

void List(const ConfigImage& image, const DecoderLibrary* library) {
  CountingDestination counted;
  WriteTextListing(image, library, counted, kTextLineEndsCrLf, kFuzzLimits);
  if (counted.bytes > kListingBound) std::abort();
}

void ListAsJsonAndExport(const ConfigImage& image, const DecoderLibrary* library) {
  CountingDestination json;
  WriteJsonListing(image, library, "fuzz.ccf", json, kFuzzLimits);
  const std::vector<ExportDevice> devices = ExportDevicesOf(image, library, kFuzzLimits);
  ExportFlipper(devices);
  ExportLirc(devices);
  ExportBroadlink(devices);
  ExportCsv(devices);
  ExportEsphome(devices);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kConfigImageSize) return -1;  // never read past 512 KiB
  static ConfigImage* image = new ConfigImage();
  static const ExternalDecoder standIn(StandInDecode, StandInSupportLevel);
  image->Load(data, size);
  List(*image, nullptr);
  List(*image, &standIn);
  ListAsJsonAndExport(*image, &standIn);
  cfgtest::ReadAllScreens(*image, kFuzzLimits);
  return 0;
}
