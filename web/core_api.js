// The core's outputs as JavaScript functions, added to the WebAssembly
// module's object (emcc --post-js): the page's worker and the tests call
// these, never the C functions themselves.
//
//   core.fileOutput(bytes, fileName, format)  format: "text", "json",
//                                             "flipper", "lirc", "broadlink",
//                                             "csv", "esphome"
//   core.decodedOutput(codeLines, format)     format: any but "flipper"
//
// Both return {written, name, bytes (a Uint8Array of their own), notes: [line]}.
(function addCoreApi(core) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // Calls the C function with the arguments copied into the module's memory
  // (a Uint8Array or a string as pointer and length; a format as a C string).
  function callWith(buffers, formatName, call) {
    const format = encoder.encode(formatName + "\0");
    const pointers = [];
    try {
      const formatPointer = core["_malloc"](format.length);
      pointers.push(formatPointer);
      core["HEAPU8"].set(format, formatPointer);
      const pieces = [];
      for (const buffer of buffers) {
        const pointer = core["_malloc"](Math.max(buffer.length, 1));
        pointers.push(pointer);
        core["HEAPU8"].set(buffer, pointer);
        pieces.push(pointer, buffer.length);
      }
      return call(pieces, formatPointer);
    } finally {
      for (const pointer of pointers) core["_free"](pointer);
    }
  }

  function bytesAt(pointer, size) {
    return core["HEAPU8"].slice(pointer, pointer + size);
  }

  function takeOutput(written) {
    const name = decoder.decode(
        bytesAt(core["_cfgshow_output_name"](), core["_cfgshow_output_name_size"]()));
    const notes = decoder.decode(
        bytesAt(core["_cfgshow_output_notes"](), core["_cfgshow_output_notes_size"]()));
    const bytes = bytesAt(core["_cfgshow_output_bytes"](), core["_cfgshow_output_size"]());
    core["_cfgshow_forget_output"]();
    return {written: written === 1, name, bytes, notes: notes.split("\n").slice(0, -1)};
  }

  core["fileOutput"] = function(bytes, fileName, format) {
    return callWith([bytes, encoder.encode(fileName)], format, (pieces, formatPointer) =>
        takeOutput(core["_cfgshow_file_output"](...pieces, formatPointer)));
  };

  core["decodedOutput"] = function(codeLines, format) {
    return callWith([encoder.encode(codeLines)], format, (pieces, formatPointer) =>
        takeOutput(core["_cfgshow_decoded_output"](...pieces, formatPointer)));
  };
})(Module);
