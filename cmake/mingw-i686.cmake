# Cross toolchain for the 32-bit Windows build: i686-w64-mingw32 from
# Debian's mingw-w64 packages, with the test programs run under wine.
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
#
# The posix thread variant of the compiler is used: GoogleTest needs
# std::mutex, which the win32 variant of GCC 12 lacks. cfgshow itself has one
# thread; winpthread is linked in statically like the rest of the runtime.
set(CMAKE_SYSTEM_NAME Windows)
# The top-level CMakeLists adds the SSE2 float flags for this processor.
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CFGSHOW_MINGW_TRIPLE i686-w64-mingw32)
if(NOT CFGSHOW_MINGW_THREADS)
  set(CFGSHOW_MINGW_THREADS posix)
endif()
# try_compile projects see the cache but not this file's variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CFGSHOW_MINGW_THREADS)

find_program(CMAKE_C_COMPILER NAMES ${CFGSHOW_MINGW_TRIPLE}-gcc-${CFGSHOW_MINGW_THREADS} REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${CFGSHOW_MINGW_TRIPLE}-g++-${CFGSHOW_MINGW_THREADS} REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${CFGSHOW_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CFGSHOW_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libgcc, libstdc++, and winpthread with the
# posix variant) is linked in statically, so that cfgshow.exe and the
# libraries need no DLL beyond the system's C runtime and KERNEL32.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs run under wine when it is installed.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(CFGSHOW_WINE NAMES wine)
  if(CFGSHOW_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CFGSHOW_WINE})
  endif()
endif()
