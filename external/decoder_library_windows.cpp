#ifdef _WIN32
#include <windows.h>

#include "external/decoder_library.h"

const char* DecoderLibraryFileName() { return "Quillon.dll"; }

void* OpenDecoderLibrary() {
  // Take the current directory out of the search order, so that a stray
  // library in whatever folder the user runs from is never loaded; the
  // executable's folder, the system folders and PATH are still searched.
  SetDllDirectoryA("");
  return reinterpret_cast<void*>(LoadLibraryA(DecoderLibraryFileName()));
}

void* FindDecoderEntry(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseDecoderLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#endif
