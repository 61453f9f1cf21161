# Checks a manual page with mandoc and groff, those of them that are given;
# any message fails, and so does a title line without "cfgshow VERSION":
#   cmake -DMANUAL=docs/cfgshow.1 -DVERSION=1.1.0 [-DMANDOC=mandoc] [-DGROFF=groff]
#         -P lint_manual.cmake
cmake_minimum_required(VERSION 3.16)

if(NOT MANDOC AND NOT GROFF)
  message(FATAL_ERROR "neither mandoc nor groff was found to check ${MANUAL}")
endif()

macro(run_check)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "${ARGN}: status ${status}\n${output}")
  endif()
  message(STATUS "clean: ${ARGN}")
endmacro()
if(MANDOC)
  run_check(${MANDOC} -T lint ${MANUAL})
endif()
if(GROFF)
  run_check(${GROFF} -ww -z -man ${MANUAL})
endif()

file(STRINGS "${MANUAL}" title REGEX "^\\.TH ")
if(NOT title MATCHES "\"cfgshow ${VERSION}\"")
  message(FATAL_ERROR "${MANUAL}: the title line does not name cfgshow ${VERSION}: ${title}")
endif()
