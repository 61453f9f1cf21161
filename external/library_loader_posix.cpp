#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "external/library_loader.h"

const char* DecoderLibraryFileName() {
#ifdef __APPLE__
  return "libQuillon.dylib";
#else
  return "libQuillon.so";
#endif
}

namespace {

constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The library in the executable's own folder, by its full path; nullptr when
// there is none there (or it cannot be loaded). The folder is looked in by
// name rather than through a run path in the executable: a run path would
// send the loader through that folder (and its hardware subfolders) for
// every shared library the program needs, the C library too, at each start.
void* OpenBesideExecutable() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return nullptr;
  std::string name(path, static_cast<std::size_t>(length));
  std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return nullptr;
  name.resize(slash + 1);
  name += DecoderLibraryFileName();
  return dlopen(name.c_str(), kOpenFlags);
}
#else
void* OpenBesideExecutable() { return nullptr; }
#endif

}  // namespace

// First the executable's own folder, then dlopen of the bare name: the
// library path and the system folders (and the executable's run path where
// the platform gives it one), never the current directory.
void* OpenDecoderLibrary() {
  if (void* beside = OpenBesideExecutable()) return beside;
  return dlopen(DecoderLibraryFileName(), kOpenFlags);
}

void* FindDecoderEntry(void* library, const char* name) { return dlsym(library, name); }

void CloseDecoderLibrary(void* library) { dlclose(library); }
#endif
