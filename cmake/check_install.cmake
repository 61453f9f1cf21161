# Installs a build tree into a fresh prefix and checks what it holds:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAM=cfgshow -DBINDIR=bin -DMANDIR=share/man
#         -DLIBRARY=.../libQuillon.so -DEXAMPLE=.../remote.ccf -DVERSION=1.1.0
#         [-DEMULATOR=wine] -P check_install.cmake
# The installed program must run, and find a decoder library put beside it.
cmake_minimum_required(VERSION 3.16)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
foreach(file "${BINDIR}/${PROGRAM}" "${MANDIR}/man1/cfgshow.1")
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
  endif()
  message(STATUS "installed ${file}")
endforeach()

set(program "${PREFIX}/${BINDIR}/${PROGRAM}")
execute_process(COMMAND ${EMULATOR} "${program}" --version
  RESULT_VARIABLE status OUTPUT_VARIABLE version)
string(STRIP "${version}" version)
if(NOT status EQUAL 0 OR NOT version STREQUAL "cfgshow ${VERSION}")
  message(FATAL_ERROR "${program} --version: status ${status}, '${version}'")
endif()

# With the stand-in library beside the program and told to report one decode
# for every code, that decode stands in the listing.
file(COPY "${LIBRARY}" DESTINATION "${PREFIX}/${BINDIR}")
set(work "${PREFIX}/work")
file(MAKE_DIRECTORY "${work}")
file(COPY "${EXAMPLE}" DESTINATION "${work}")
get_filename_component(input "${EXAMPLE}" NAME)
get_filename_component(listing "${EXAMPLE}" NAME_WE)
file(WRITE "${work}/script.txt" "decode INSTALLED|7|-1|-1|-1,-1,-1,-1|\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env CFGSHOW_STANDIN_SCRIPT=script.txt
    ${EMULATOR} "${program}" "${input}"
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${program} ${input}: status ${status}")
endif()
file(READ "${work}/${listing}.txt" text)
if(NOT text MATCHES "\t\t\\(INSTALLED\\):7")
  message(FATAL_ERROR "the library beside ${program} was not used:\n${text}")
endif()
message(STATUS "the installed program uses the library beside it")
