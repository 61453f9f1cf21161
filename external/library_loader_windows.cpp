#ifdef _WIN32
#include <windows.h>

#include <cstring>

#include "external/library_loader.h"

const char* DecoderLibraryFileName() { return "Quillon.dll"; }

void* OpenDecoderLibrary() {
  // Take the current directory out of the search order, so that a stray
  // library in whatever folder the user runs from is never loaded; the
  // executable's folder, the system folders and PATH are still searched.
  // Naming a DLL directory removes the current directory; the one named is
  // the executable's own folder, which is searched first anyway, so nothing
  // is added. (An empty name should remove it too, but wine's loader then
  // keeps the current directory.)
  char folder[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
  char* lastSeparator = length > 0 && length < MAX_PATH ? std::strrchr(folder, '\\') : nullptr;
  if (lastSeparator != nullptr) {
    lastSeparator[1] = '\0';  // keep the separator: "C:\" is a folder, "C:" is not
    SetDllDirectoryA(folder);
  } else {
    SetDllDirectoryA("");
  }
  return reinterpret_cast<void*>(LoadLibraryA(DecoderLibraryFileName()));
}

void* FindDecoderEntry(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseDecoderLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#endif
