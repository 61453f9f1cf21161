# GoogleTest for the test suite. A native build uses the installed library
# when there is one; a cross build compiles GoogleTest from its sources with
# the cross compiler (Debian's googletest package puts them in
# /usr/src/googletest), since a library built for the host cannot be linked.
set(CFGSHOW_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest sources, used when no GoogleTest for the target is installed")

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest QUIET)
endif()

if(NOT TARGET GTest::gtest_main)
  if(NOT EXISTS "${CFGSHOW_GTEST_SOURCE_DIR}/googletest/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest not found: install it, or set CFGSHOW_GTEST_SOURCE_DIR "
      "to a GoogleTest source tree (e.g. Debian's googletest package, /usr/src/googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory("${CFGSHOW_GTEST_SOURCE_DIR}/googletest" "${CMAKE_BINARY_DIR}/googletest"
    EXCLUDE_FROM_ALL)
  # GoogleTest's own warning flags are its business, not the project's.
  foreach(target gtest gtest_main)
    target_compile_options(${target} PRIVATE -Wno-error)
    if(NOT TARGET GTest::${target})
      add_library(GTest::${target} ALIAS ${target})
    endif()
  endforeach()
endif()
