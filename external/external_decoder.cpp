#include "external/external_decoder.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "decoders/function_codes.h"

namespace {

// Size of each text buffer handed to the library, its terminating NUL included.
constexpr int kTextBufferSize = 255;
constexpr std::int32_t kNoValue = -1;
constexpr int kCommandCodeCount = 4;

void* library = nullptr;
QuillonEntry quillon = nullptr;
ProtocolSupportLevelEntry protocolSupportLevel = nullptr;

// Length of a text the library wrote, never reading past its buffer.
int TextLength(const char* text) {
  const void* nul = std::memchr(text, 0, kTextBufferSize);
  return nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - text) : kTextBufferSize;
}

}  // namespace

void UseExternalDecoder(QuillonEntry decode, ProtocolSupportLevelEntry supportLevel) {
  const bool complete = decode != nullptr && supportLevel != nullptr;
  quillon = complete ? decode : nullptr;
  protocolSupportLevel = complete ? supportLevel : nullptr;
}

void LoadExternalDecoder() {
  void* opened = OpenDecoderLibrary();
  if (opened == nullptr) return;
  auto decode = reinterpret_cast<QuillonEntry>(FindDecoderEntry(opened, "Quillon"));
  auto supportLevel =
      reinterpret_cast<ProtocolSupportLevelEntry>(FindDecoderEntry(opened, "ProtocolSupportLevel"));
  if (decode == nullptr || supportLevel == nullptr) {
    CloseDecoderLibrary(opened);
    return;
  }
  library = opened;
  UseExternalDecoder(decode, supportLevel);
}

void UnloadExternalDecoder() {
  UseExternalDecoder(nullptr, nullptr);
  if (library != nullptr) CloseDecoderLibrary(library);
  library = nullptr;
}

bool ExternalDecoderLoaded() { return quillon != nullptr; }

std::int32_t ExternalSupports(const char* protocolName) {
  return ExternalDecoderLoaded() ? protocolSupportLevel(protocolName) : 0;
}

bool NextExternalDecode(const SignalContext& context, std::int32_t* durations,
                        std::int32_t decodeState[2]) {
  char protocolName[kTextBufferSize] = {};
  char miscText[kTextBufferSize] = {};
  char extraText[kTextBufferSize] = {};
  std::int32_t device = kNoValue;
  std::int32_t subdevice = kNoValue;
  std::int32_t obc = kNoValue;
  std::int32_t commandCodes[kCommandCodeCount] = {kNoValue, kNoValue, kNoValue, kNoValue};
  const auto frequencyHz = static_cast<std::int32_t>(static_cast<double>(context.carrierKHz) * 1000.0);

  quillon(decodeState, durations, frequencyHz, context.oncePairs, context.repeatPairs, protocolName,
          &device, &subdevice, &obc, commandCodes, miscText, extraText);
  if (protocolName[0] == '\0') return false;

  std::FILE* out = context.out;
  std::fprintf(out, "\t\t(%.*s):", TextLength(protocolName), protocolName);
  if (device != kNoValue) std::fprintf(out, "%d", device);
  if (subdevice != kNoValue) std::fprintf(out, ".%d", subdevice);
  if (obc != kNoValue) std::fprintf(out, ":%d", obc);
  if (commandCodes[0] != kNoValue) {
    std::fprintf(out, " EFC=%03d", CommandCodeToEfc(commandCodes[0]));
    for (int i = 1; i < kCommandCodeCount && commandCodes[i] != kNoValue; ++i) {
      std::fprintf(out, " or %03d", CommandCodeToEfc(commandCodes[i]));
    }
  }
  if (miscText[0] != '\0') std::fprintf(out, " {%.*s}", TextLength(miscText), miscText);
  std::fputs("\n", out);
  return true;
}

int RunExternalDecoder(const SignalContext& context) {
  std::int32_t decodeState[2] = {0, 0};
  const int durationCount = 2 * (context.oncePairs + context.repeatPairs);
  std::vector<std::int32_t> durations(static_cast<std::size_t>(durationCount) + 1);
  for (int i = 0; i < durationCount; ++i) {
    durations[i] = static_cast<std::int32_t>(context.durations[i]);
  }
  int calls = 1;
  while (NextExternalDecode(context, durations.data(), decodeState)) ++calls;
  return calls;
}
