#pragma once
#include <cstdint>

// The one place that knows the platform: finding, opening and closing the
// optional external IR decoder library and the calling convention of its two
// entry points (stdcall on 32-bit x86 Windows).
#if defined(_WIN32) && defined(__i386__)
#define DECODER_LIBRARY_CALL __stdcall
#else
#define DECODER_LIBRARY_CALL
#endif

using QuillonEntry = std::int32_t(DECODER_LIBRARY_CALL*)(
    std::int32_t* decodeState, std::int32_t* durations, std::int32_t frequencyHz,
    std::int32_t oncePairs, std::int32_t repeatPairs, char* protocolName, std::int32_t* device,
    std::int32_t* subdevice, std::int32_t* obc, std::int32_t* commandCodes, char* miscText,
    char* extraText);
using ProtocolSupportLevelEntry = std::int32_t(DECODER_LIBRARY_CALL*)(const char* protocolName);

// The library's file name on this platform ("Quillon.dll" on Windows).
const char* DecoderLibraryFileName();

// Opens the library through the platform's library search, never from the
// current directory. Returns nullptr when it cannot be loaded.
void* OpenDecoderLibrary();

// Address of an exported entry point, or nullptr.
void* FindDecoderEntry(void* library, const char* name);

void CloseDecoderLibrary(void* library);
