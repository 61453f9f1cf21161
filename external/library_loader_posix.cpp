#ifndef _WIN32
#include <dlfcn.h>

#include "external/library_loader.h"

const char* DecoderLibraryFileName() {
#ifdef __APPLE__
  return "libQuillon.dylib";
#else
  return "libQuillon.so";
#endif
}

// dlopen of a bare name searches the executable's run path (its own folder),
// the library path and the system folders, never the current directory.
void* OpenDecoderLibrary() { return dlopen(DecoderLibraryFileName(), RTLD_NOW | RTLD_LOCAL); }

void* FindDecoderEntry(void* library, const char* name) { return dlsym(library, name); }

void CloseDecoderLibrary(void* library) { dlclose(library); }
#endif
