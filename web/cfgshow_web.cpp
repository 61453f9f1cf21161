// The entry points of the WebAssembly module. The page's script (through
// core_api.js) hands over bytes and names as pointer and length, calls one
// function, and copies the output out before the next call, which replaces it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "names/output_formats.h"
#include "web/web_outputs.h"

namespace {

WebOutput lastOutput;
std::string lastNotes;

int Keep(WebOutput output) {
  lastOutput = std::move(output);
  lastNotes.clear();
  for (const std::string& note : lastOutput.notes) lastNotes += note + "\n";
  return lastOutput.written ? 1 : 0;
}

}  // namespace

extern "C" {

// The output of a file in the format of that name on the command line
// ("text", "json", "flipper", "lirc", "broadlink", "csv", "esphome"); 1 when
// it was written, 0 when it could not be (see the notes).
int cfgshow_file_output(const std::uint8_t* bytes, std::size_t size, const char* name,
                        std::size_t nameSize, const char* formatName) {
  OutputFormat format;
  if (!FormatOfName(formatName, &format)) return Keep(WebOutput{});
  return Keep(FileOutput(bytes, size, std::string(name, nameSize), format));
}

// The decodes of Pronto hex codes, one a line, in the format of that name
// ("text", "json", or an export of one file).
int cfgshow_decoded_output(const char* lines, std::size_t size, const char* formatName) {
  OutputFormat format;
  if (!FormatOfName(formatName, &format)) return Keep(WebOutput{});
  return Keep(DecodedOutput(std::string(lines, size), format));
}

const char* cfgshow_output_bytes() { return lastOutput.bytes.data(); }
std::size_t cfgshow_output_size() { return lastOutput.bytes.size(); }
const char* cfgshow_output_name() { return lastOutput.name.data(); }
std::size_t cfgshow_output_name_size() { return lastOutput.name.size(); }
// The notes, each ended by a line feed.
const char* cfgshow_output_notes() { return lastNotes.data(); }
std::size_t cfgshow_output_notes_size() { return lastNotes.size(); }

// Lets go of the output once it has been copied out.
void cfgshow_forget_output() {
  lastOutput = WebOutput{};
  lastNotes = std::string();
}

}  // extern "C"
