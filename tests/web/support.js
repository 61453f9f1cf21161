// What the tests of the WebAssembly build share: the module loaded in node,
// the native program run on the same files, the Flipper folder read back
// from a zip archive or from disk, and comparisons that show where outputs
// differ.
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

// --name value pairs of the command line.
function options(names) {
  const given = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) given[argv[i].replace(/^--/, "")] = argv[i + 1];
  for (const name of names) {
    if (!given[name]) throw new Error("missing --" + name + " (given: " + argv.join(" ") + ")");
  }
  return given;
}

// The module as the page's worker has it, from the build tree's site folder.
async function loadCore(siteFolder) {
  const createCfgshowCore = require(path.join(siteFolder, "cfgshow_core.js"));
  const wasm = fs.readFileSync(path.join(siteFolder, "cfgshow_core.wasm"));
  return createCfgshowCore({wasmBinary: wasm});
}

// Runs the native program in a folder; {status, stdout (Buffer), stderr}.
function runNative(program, folder, args, input) {
  if (!fs.existsSync(program)) {
    throw new Error(program + " is missing: build the native tree first (see the README)");
  }
  const run = childProcess.spawnSync(program, args, {cwd: folder, input, maxBuffer: 1 << 30});
  if (run.error) throw run.error;
  return {status: run.status, stdout: run.stdout, stderr: run.stderr.toString("utf8")};
}

// The notes the native program wrote on its standard error stream, without
// its name, as the module returns them.
function nativeNotes(stderr) {
  return stderr.split("\n").filter((line) => line !== "").map((line) =>
    line.replace(/^cfgshow: /, ""));
}

const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let i = 0; i < 256; ++i) {
    let crc = i;
    for (let bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >>> 1) ^ 0xEDB88320 : crc >>> 1;
    table[i] = crc >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

// The entries of a zip archive of stored files, read through its central
// directory; every local header is checked against its directory entry and
// every file against its CRC. {name: Buffer}; a folder's entry ends in "/".
function readStoredZip(archive) {
  const zip = Buffer.from(archive);
  const end = zip.length - 22;
  if (zip.readUInt32LE(end) !== 0x06054B50) throw new Error("no end of central directory");
  const count = zip.readUInt16LE(end + 10);
  let at = zip.readUInt32LE(end + 16);
  if (at + zip.readUInt32LE(end + 12) !== end) throw new Error("central directory size");
  const entries = {};
  for (let i = 0; i < count; ++i) {
    if (zip.readUInt32LE(at) !== 0x02014B50) throw new Error("central header " + i);
    const method = zip.readUInt16LE(at + 10);
    const crc = zip.readUInt32LE(at + 16);
    const size = zip.readUInt32LE(at + 20);
    const nameLength = zip.readUInt16LE(at + 28);
    const skip = nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
    const local = zip.readUInt32LE(at + 42);
    const name = zip.toString("utf8", at + 46, at + 46 + nameLength);
    if (method !== 0 || zip.readUInt32LE(at + 24) !== size) throw new Error(name + ": not stored");
    if (zip.readUInt32LE(local) !== 0x04034B50 ||
        zip.compare(zip, at + 6, at + 30, local + 4, local + 28) !== 0 ||
        zip.toString("utf8", local + 30, local + 30 + nameLength) !== name) {
      throw new Error(name + ": the local header differs from the directory's");
    }
    const start = local + 30 + nameLength + zip.readUInt16LE(local + 28);
    const bytes = zip.subarray(start, start + size);
    if (crc32(bytes) !== crc) throw new Error(name + ": CRC-32 differs");
    entries[name] = bytes;
    at += 46 + skip;
  }
  return entries;
}

// The files of a folder the native program wrote, named as in the zip.
function readFolder(folder, prefix) {
  const entries = {[prefix + "/"]: Buffer.alloc(0)};
  for (const name of fs.readdirSync(folder)) {
    entries[prefix + "/" + name] = fs.readFileSync(path.join(folder, name));
  }
  return entries;
}

// Where two outputs first differ, for a failure's message.
function firstDifference(actual, expected) {
  const a = Buffer.from(actual);
  const e = Buffer.from(expected);
  if (a.equals(e)) return null;
  let at = 0;
  while (at < a.length && at < e.length && a[at] === e[at]) ++at;
  const lineStart = a.lastIndexOf(10, at - 1) + 1;
  const line = a.subarray(0, at).toString("latin1").split("\n").length;
  const show = (bytes) =>
    JSON.stringify(bytes.subarray(lineStart, lineStart + 120).toString("latin1"));
  return "sizes " + a.length + " and " + e.length + ", first difference at byte " + at +
         " (line " + line + ")\n  actual:   " + show(a) + "\n  expected: " + show(e);
}

module.exports = {options, loadCore, runNative, nativeNotes, readStoredZip, readFolder,
                  firstDifference, crc32};
