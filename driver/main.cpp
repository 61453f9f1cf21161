#include "driver/driver.h"
#include "driver/platform_files.h"

#ifdef _WIN32
// Wide-character arguments, so that names outside the ANSI code page arrive
// whole.
int wmain(int argc, wchar_t** argv) { return RunCfgshow(Utf8Arguments(argc, argv)); }
#else
int main(int argc, char** argv) {
  return RunCfgshow(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
#endif
