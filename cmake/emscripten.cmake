# WebAssembly build of the page in web/ with Debian's emscripten package
# (emcc 3.1), its tests run by node and headless Chromium:
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#
# Only the layers that the page needs are built (see the top-level
# CMakeLists). The tests compare with the native program, from the native
# build tree named by CFGSHOW_NATIVE_BUILD (default: build/).
find_program(CFGSHOW_EMCC NAMES emcc REQUIRED)
get_filename_component(CFGSHOW_EMCC_REAL ${CFGSHOW_EMCC} REALPATH)
get_filename_component(CFGSHOW_EMSCRIPTEN_ROOT ${CFGSHOW_EMCC_REAL} DIRECTORY)

# Emscripten's platform file would call the target x86 otherwise, and the
# top-level CMakeLists would then ask for x86's SSE2 float unit.
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(${CFGSHOW_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# An optimized module by default: the page's size and speed are what counts.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
endif()

# emcc's JavaScript optimizer, run at the link, loads its parser from the
# node modules that Debian installs outside node's own search path.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
