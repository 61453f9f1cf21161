# Checks that the sources of each layer include only headers of the layers
# below it, so that the folders form no include cycle. The layers and what
# each may include come from the libraries' links in CMakeLists.txt, which
# the configure step writes out (layers.cmake in the build folder):
#   cmake -DSOURCE_DIR=... -DLAYERS=build/layers.cmake -P check_layers.cmake
cmake_minimum_required(VERSION 3.16)

include(${LAYERS})

set(problems "")
foreach(layer IN LISTS layers)
  file(GLOB sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" folder "${line}")
      if(NOT folder IN_LIST allowed_${layer})
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        list(APPEND problems "${name}: ${line} (${layer} may include ${allowed_${layer}})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  string(REPLACE ";" "\n" problems "${problems}")
  message(FATAL_ERROR "includes across the layers:\n${problems}")
endif()
message(STATUS "every layer includes only the layers below it")
