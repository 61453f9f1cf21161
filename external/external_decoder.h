#pragma once
// The optional external IR decoder library: loaded by name through the
// platform's library search, asked through its two entry points.
#include <cstdint>
#include <memory>
#include <vector>

#include "decoders/decoder_library.h"
#include "external/library_loader.h"

class ExternalDecoder : public DecoderLibrary {
 public:
  // The library found by the platform's library search with both entry
  // points, or nullptr (silently) when it or one of them cannot be found.
  static std::unique_ptr<ExternalDecoder> Load();
  // The given entry points as the library (tests use in-process ones).
  ExternalDecoder(QuillonEntry decode, ProtocolSupportLevelEntry supportLevel);
  ~ExternalDecoder() override;
  ExternalDecoder(const ExternalDecoder&) = delete;
  ExternalDecoder& operator=(const ExternalDecoder&) = delete;

  bool Claims(const char* protocolName) const override;
  int DecodeSignal(const LibrarySignal& signal, std::vector<Decode>& decodes) const override;

  // One call of the decode entry point with fresh result fields; false when
  // the library reports no further decode.
  bool NextDecode(const LibrarySignal& signal, std::int32_t* durations, std::int32_t decodeState[2],
                  std::vector<Decode>& decodes) const;

 private:
  void* library_ = nullptr;
  QuillonEntry decode_;
  ProtocolSupportLevelEntry supportLevel_;
};
