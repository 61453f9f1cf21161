#pragma once
// The whole text listing of a configuration image.
#include <string>

#include "config/config_image.h"
#include "config/listing_walk.h"
#include "decoders/decoder_library.h"
#include "output/listing_writer.h"

// Whether the text listing ends its lines in CR LF, as text files do on
// Windows.
#ifdef _WIN32
constexpr bool kTextLineEndsCrLf = true;
#else
constexpr bool kTextLineEndsCrLf = false;
#endif

// What is said of a file longer than the image, after its name; its listing
// is that of the bytes read.
constexpr char kTruncatedInputNote[] =
    "longer than 512 KiB: only the first 524,288 bytes were read";

// Lists the image (library: the external decoder library or nullptr) into
// the destination; returns 0, or the error number of a write that failed.
int WriteTextListing(const ConfigImage& image, const DecoderLibrary* library,
                     ByteDestination& destination, bool crlfLineEnds = kTextLineEndsCrLf,
                     WalkLimits limits = {});

// The JSON listing of the image; fileName is the input's name as given.
int WriteJsonListing(const ConfigImage& image, const DecoderLibrary* library,
                     const std::string& fileName, ByteDestination& destination,
                     WalkLimits limits = {});
