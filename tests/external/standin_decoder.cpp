// A stand-in for the external IR decoder library, for tests. It decodes
// nothing itself: the file named by CFGSHOW_STANDIN_SCRIPT says what it
// claims and which decodes it reports for every code, one line each:
//   claim NAME                      ProtocolSupportLevel(NAME) answers 1
//                                   ("claim *": for every name)
//   decode NAME|DEV|SUB|OBC|C0,C1,C2,C3|MISC
//                                   one decode (-1: no value, MISC may be empty)
//   echo                            one decode named "echo" whose text shows
//                                   the arguments it was called with
//   unterminated                    one decode whose name and text fill their
//                                   buffers without a terminating NUL
//   stderr TEXT                     no decode: TEXT and a line end are written to
//                                   the standard error stream at every call
// Every ProtocolSupportLevel query is appended to the file named by
// CFGSHOW_STANDIN_LOG, when that is set. A script is read once per process
// (the first time its path is seen), so that a run offering millions of
// frames does not read it millions of times.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "external/library_loader.h"

#if defined(_WIN32)
#define STANDIN_EXPORT extern "C" __declspec(dllexport)
#else
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr int kTextBufferSize = 255;

const std::vector<std::string>& ScriptLines() {
  static std::string readPath;
  static std::vector<std::string> lines;
  const char* path = std::getenv("CFGSHOW_STANDIN_SCRIPT");
  if (path == nullptr) path = "";
  if (readPath == path) return lines;
  readPath = path;
  const std::string current = readPath;
  lines.clear();
  std::ifstream script(current);
  for (std::string line; std::getline(script, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::stringstream stream(text);
  for (std::string field; std::getline(stream, field, separator);) fields.push_back(field);
  if (!text.empty() && text.back() == separator) fields.push_back("");
  return fields;
}

void CopyText(char* buffer, const std::string& text) {
  std::strncpy(buffer, text.c_str(), kTextBufferSize - 1);
}

}  // namespace

STANDIN_EXPORT std::int32_t DECODER_LIBRARY_CALL
Quillon(std::int32_t* decodeState, std::int32_t* durations, std::int32_t frequencyHz,
        std::int32_t oncePairs, std::int32_t repeatPairs, char* protocolName, std::int32_t* device,
        std::int32_t* subdevice, std::int32_t* obc, std::int32_t* commandCodes, char* miscText,
        char* extraText) {
  std::vector<std::string> decodes;
  for (const std::string& line : ScriptLines()) {
    if (line.rfind("stderr ", 0) == 0) {
      std::fprintf(stderr, "%s\n", line.c_str() + 7);
    } else if (line.rfind("claim ", 0) != 0) {
      decodes.push_back(line);
    }
  }
  const std::int32_t index = decodeState[0];
  if (index < 0 || index >= static_cast<std::int32_t>(decodes.size())) return 0;
  decodeState[0] = index + 1;
  CopyText(extraText, "never shown");
  const std::string& decode = decodes[static_cast<std::size_t>(index)];
  if (decode == "echo") {
    std::ostringstream text;
    text << "hz=" << frequencyHz << " once=" << oncePairs << " repeat=" << repeatPairs
         << " durations=";
    for (int i = 0; i < 2 * (oncePairs + repeatPairs) && i < 4; ++i) {
      text << (i ? "," : "") << durations[i];
    }
    CopyText(protocolName, "echo");
    CopyText(miscText, text.str());
  } else if (decode == "unterminated") {
    std::memset(protocolName, 'N', kTextBufferSize);
    std::memset(miscText, 'M', kTextBufferSize);
  } else if (decode.rfind("decode ", 0) == 0) {
    const std::vector<std::string> fields = Split(decode.substr(7), '|');
    auto number = [&](std::size_t i) {
      return i < fields.size() ? std::atoi(fields[i].c_str()) : -1;
    };
    CopyText(protocolName, fields.empty() ? "" : fields[0]);
    *device = number(1);
    *subdevice = number(2);
    *obc = number(3);
    if (fields.size() > 4) {
      const std::vector<std::string> codes = Split(fields[4], ',');
      for (std::size_t i = 0; i < codes.size() && i < 4; ++i) {
        commandCodes[i] = std::atoi(codes[i].c_str());
      }
    }
    if (fields.size() > 5) CopyText(miscText, fields[5]);
  }
  return 1;
}

#ifndef STANDIN_WITHOUT_SUPPORT_LEVEL
STANDIN_EXPORT std::int32_t DECODER_LIBRARY_CALL ProtocolSupportLevel(const char* protocolName) {
  if (const char* logPath = std::getenv("CFGSHOW_STANDIN_LOG")) {
    if (std::FILE* log = std::fopen(logPath, "a")) {
      std::fprintf(log, "%s\n", protocolName);
      std::fclose(log);
    }
  }
  for (const std::string& line : ScriptLines()) {
    if (line.rfind("claim ", 0) == 0 && (line.substr(6) == protocolName || line.substr(6) == "*")) {
      return 1;
    }
  }
  return 0;
}
#endif
