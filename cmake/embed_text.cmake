# Writes a C++ source that holds a text file as one string constant:
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DNAME=kSymbol -P embed_text.cmake
# so that a program reads the text from itself, on every platform alike.
cmake_minimum_required(VERSION 3.16)

file(READ "${INPUT}" text)
set(delimiter "text_end")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the string's closing delimiter")
endif()
set(content "// Made from ${INPUT} by cmake/embed_text.cmake: do not edit.\n")
string(APPEND content "extern const char ${NAME}[];\n")
string(APPEND content "const char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";\n")
# Rewritten only when it changes, so that nothing else rebuilds.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
