# Checks a Windows program or DLL with objdump:
#   cmake -DOBJDUMP=... -DFILE=... [-DIMPORTS=a.dll,b.dll] [-DEXPORTS=Name,...]
#         -P check_windows_binaries.cmake
# IMPORTS: the DLLs that FILE may import from (case ignored); any other
# import fails the check. EXPORTS: the exact, sorted names FILE must export.
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${FILE}")
endif()

if(DEFINED IMPORTS)
  string(TOLOWER "${IMPORTS}" allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
  if(NOT lines)
    message(FATAL_ERROR "${FILE}: no imports found")
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: " "" name "${line}")
    string(TOLOWER "${name}" name)
    if(NOT name IN_LIST allowed)
      message(FATAL_ERROR "${FILE} needs ${name}; allowed: ${IMPORTS}")
    endif()
    message(STATUS "imports ${name}")
  endforeach()
endif()

if(DEFINED EXPORTS)
  # The export name table: a heading, then one "[   0] Name" line per name.
  string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table\n" "" table "${dump}")
  string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
    list(APPEND names "${name}")
  endforeach()
  string(REPLACE ";" "," names "${names}")
  if(NOT names STREQUAL EXPORTS)
    message(FATAL_ERROR "${FILE} exports [${names}], expected [${EXPORTS}]")
  endif()
  message(STATUS "exports ${names}")
endif()
