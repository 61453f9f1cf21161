/*
 * Asks an external IR decoder library what a signal is and turns its answers into Decode records.
 * Load opens the library and looks up both entry points; DecodeSignal then calls NextDecode until
 * the library gives no protocol name. Two state words and one integer copy of the durations pass
 * through all calls for a signal, so the calls must run in order on the same buffers.
 */
#include "external/external_decoder.h"

#include <cstring>

#include "decoders/function_codes.h"

namespace {

// Size of each text buffer handed to the library, its terminating NUL included.
constexpr int kTextBufferSize = 255;
// Preset in each number before a call, so one the library leaves untouched counts as absent, as
// does a -1 it writes itself.
constexpr std::int32_t kNoValue = -1;
constexpr int kCommandCodeCount = 4;

// The text the library wrote, never reading past its buffer.
std::string TextOf(const char* buffer) {
  // Without a NUL in the buffer, all 255 characters are taken.
  const void* nul = std::memchr(buffer, 0, kTextBufferSize);
  const std::size_t length = nul != nullptr
                                 ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer)
                                 : kTextBufferSize;
  return std::string(buffer, length);
}

std::int64_t NumberOf(std::int32_t value) { return value == kNoValue ? kNoNumber : value; }

}  // namespace

std::unique_ptr<ExternalDecoder> ExternalDecoder::Load() {
  void* opened = OpenDecoderLibrary();
  if (opened == nullptr) return nullptr;
  auto decode = reinterpret_cast<QuillonEntry>(FindDecoderEntry(opened, "Quillon"));
  auto supportLevel =
      reinterpret_cast<ProtocolSupportLevelEntry>(FindDecoderEntry(opened, "ProtocolSupportLevel"));
  // Both entry points or nothing: no object owns the handle yet, so it is closed here.
  if (decode == nullptr || supportLevel == nullptr) {
    CloseDecoderLibrary(opened);
    return nullptr;
  }
  auto loaded = std::make_unique<ExternalDecoder>(decode, supportLevel);
  // Only Load sets the handle; an object built straight from entry points keeps nullptr, and its
  // destructor closes nothing.
  loaded->library_ = opened;
  return loaded;
}

ExternalDecoder::ExternalDecoder(QuillonEntry decode, ProtocolSupportLevelEntry supportLevel)
    : decode_(decode), supportLevel_(supportLevel) {}

ExternalDecoder::~ExternalDecoder() {
  if (library_ != nullptr) CloseDecoderLibrary(library_);
}

bool ExternalDecoder::Claims(const char* protocolName) const {
  return supportLevel_(protocolName) != 0;
}

bool ExternalDecoder::NextDecode(const LibrarySignal& signal, std::int32_t* durations,
                                 std::int32_t decodeState[2], std::vector<Decode>& decodes) const {
  char protocolName[kTextBufferSize] = {};
  char miscText[kTextBufferSize] = {};
  char extraText[kTextBufferSize] = {};
  std::int32_t device = kNoValue;
  std::int32_t subdevice = kNoValue;
  std::int32_t obc = kNoValue;
  std::int32_t commandCodes[kCommandCodeCount] = {kNoValue, kNoValue, kNoValue, kNoValue};
  // Kilohertz to whole hertz, the fraction dropped: 38.5 becomes 38500.
  const auto frequencyHz =
      static_cast<std::int32_t>(static_cast<double>(signal.carrierKHz) * 1000.0);

  decode_(decodeState, durations, frequencyHz, signal.oncePairs, signal.repeatPairs, protocolName,
          &device, &subdevice, &obc, commandCodes, miscText, extraText);
  // The name buffer starts zeroed, so an untouched name also ends the decodes, before a record is
  // added.
  if (protocolName[0] == '\0') return false;

  Decode& decode = decodes.emplace_back();
  decode.source = DecodeSource::kLibrary;
  decode.protocol = protocol::kLibrary;
  decode.libraryProtocol = TextOf(protocolName);
  decode.device = NumberOf(device);
  decode.subdevice = NumberOf(subdevice);
  decode.function = NumberOf(obc);
  // The EFCs of the command codes up to the first the library left empty.
  for (int i = 0; i < kCommandCodeCount && commandCodes[i] != kNoValue; ++i) {
    decode.AddEfc(CommandCodeToEfc(commandCodes[i]));
  }
  decode.miscText = TextOf(miscText);
  decode.extraText = TextOf(extraText);
  return true;
}

int ExternalDecoder::DecodeSignal(const LibrarySignal& signal, std::vector<Decode>& decodes) const {
  std::int32_t decodeState[2] = {0, 0};
  const int durationCount = 2 * (signal.oncePairs + signal.repeatPairs);
  // One element more than the durations, left at zero: 1 once pair and 2 repeat pairs give 6
  // durations and 7 elements.
  std::vector<std::int32_t> durations(static_cast<std::size_t>(durationCount) + 1);
  for (int i = 0; i < durationCount; ++i) {
    durations[i] = static_cast<std::int32_t>(signal.durations[i]);
  }
  // Counts the last, empty call too: two decodes return 3.
  int calls = 1;
  while (NextDecode(signal, durations.data(), decodeState, decodes)) ++calls;
  return calls;
}
