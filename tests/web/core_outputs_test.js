// The WebAssembly module run by node: every golden input lists as its
// committed listing, and for a few files the JSON listing, the exports, the
// notes of left-out codes, the download names and the decodes of pasted
// codes are byte for byte what the native program writes without a decoder
// library.
//
//   node core_outputs_test.js --site BUILD-WEB/web --native BUILD/cfgshow
//       --golden tests/golden/listings --inputs FOLDER --scratch FOLDER
"use strict";

const {test} = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const childProcess = require("node:child_process");
const support = require("./support.js");

const given = support.options(["site", "native", "golden", "inputs", "scratch"]);
const corePromise = support.loadCore(given.site);

// The golden listings without a library, each named after its input.
function goldenListings() {
  const names = new Set();
  for (const file of fs.readdirSync(given.golden)) {
    const match = /^([a-z0-9_]+)\.(txt|sha256)$/.exec(file);
    if (match) names.add(match[1]);
  }
  return [...names].sort();
}

test("every golden input lists as its committed listing", async () => {
  const core = await corePromise;
  const names = goldenListings();
  assert.ok(names.length >= 20, "golden listings found: " + names.length);
  for (const name of names) {
    const input = path.join(given.inputs, name + ".ccf");
    assert.ok(fs.existsSync(input), input + " was not written");
    const output = core.fileOutput(fs.readFileSync(input), name + ".ccf", "text");
    assert.ok(output.written, name);
    const small = path.join(given.golden, name + ".txt");
    if (fs.existsSync(small)) {
      const difference = support.firstDifference(output.bytes, fs.readFileSync(small));
      assert.equal(difference, null, name + ": " + difference);
    } else {
      const digest = crypto.createHash("sha256").update(output.bytes).digest("hex");
      assert.equal(output.bytes.length + " " + digest + "\n",
                   fs.readFileSync(path.join(given.golden, name + ".sha256"), "utf8"), name);
    }
  }
});

// Files of every layout, damaged ones, cycles, a realistic one and one whose
// codes an export must leave out.
const kCompared = ["example", "example_colour", "example_marantz", "broken_records", "cycles",
                   "no_carrier", "realistic_reduced", "remote_truncated", "long_names"];
const kDownloadNames = {text: ".txt", json: ".json", flipper: ".flipper.zip",
                        lirc: ".lircd.conf", broadlink: ".broadlink.json", csv: ".csv",
                        esphome: ".esphome.yaml"};

test("the JSON listing and the exports are the native program's", async () => {
  const core = await corePromise;
  for (const name of kCompared) {
    const fileName = name + ".ccf";
    const bytes = fs.readFileSync(path.join(given.inputs, fileName));
    for (const format of ["json", "lirc", "broadlink", "csv", "esphome"]) {
      const output = core.fileOutput(bytes, fileName, format);
      const native = support.runNative(given.native, given.inputs,
                                       ["-f", format, "-o", "-", fileName]);
      assert.equal(native.status, 0, native.stderr);
      const difference = support.firstDifference(output.bytes, native.stdout);
      assert.equal(difference, null, name + " " + format + ": " + difference);
      assert.deepEqual(output.notes, support.nativeNotes(native.stderr), name + " " + format);
      // An export of no code writes nothing, and the page offers no file.
      assert.equal(output.written, native.stdout.length > 0, name + " " + format);
      assert.equal(output.name, name + kDownloadNames[format]);
    }
    const folder = path.join(given.scratch, name + ".flipper");
    fs.rmSync(folder, {recursive: true, force: true});
    const native = support.runNative(given.native, given.inputs,
                                     ["-f", "flipper", "-o", folder, fileName]);
    assert.equal(native.status, 0, native.stderr);
    const output = core.fileOutput(bytes, fileName, "flipper");
    assert.equal(output.name, name + ".flipper.zip");
    assert.deepEqual(output.notes, support.nativeNotes(native.stderr), name + " flipper");
    assert.equal(output.written, fs.existsSync(folder), name + " flipper");
    if (output.written) {
      const entries = support.readStoredZip(output.bytes);
      assert.deepEqual(entries, support.readFolder(folder, name + ".flipper"), name + " flipper");
    }
    assert.equal(core.fileOutput(bytes, fileName, "text").name, name + ".txt");
  }
});

// A crafted file whose exports reach their bounds (a LIRC remote per code,
// each named by a 255-character device name; a note per code's carrier): the
// downloads stop where the command line's exports do, with the same notes.
test("the exports of a crafted file are bounded as the native program's", async () => {
  const core = await corePromise;
  const name = "many_named_devices";
  const fileName = name + ".ccf";
  const bytes = fs.readFileSync(path.join(given.inputs, fileName));
  for (const format of ["lirc", "broadlink", "csv", "esphome", "flipper"]) {
    const output = core.fileOutput(bytes, fileName, format);
    assert.ok(output.written, format);
    // The Flipper folder's files are bounded; the archive adds its entries' headers.
    const exported = format === "flipper"
      ? Object.values(support.readStoredZip(output.bytes)).reduce((sum, file) => sum + file.length, 0)
      : output.bytes.length;
    assert.ok(exported <= 64 << 20, format + ": " + exported + " bytes");
    // Written beside the input, the name that its notes give it.
    const written = path.join(given.inputs, name + kDownloadNames[format].replace(/\.zip$/, ""));
    fs.rmSync(written, {recursive: true, force: true});
    const native = support.runNative(given.native, given.inputs, ["-f", format, fileName]);
    assert.equal(native.status, 0, native.stderr);
    assert.deepEqual(output.notes, support.nativeNotes(native.stderr), format);
    assert.ok(output.notes.length <= 102, format + ": " + output.notes.length + " notes");
    if (format === "flipper") {
      assert.deepEqual(support.readStoredZip(output.bytes), support.readFolder(written, name + ".flipper"));
    } else {
      const difference = support.firstDifference(output.bytes, fs.readFileSync(written));
      assert.equal(difference, null, format + ": " + difference);
    }
    fs.rmSync(written, {recursive: true, force: true});
  }
});

// Python's zipfile, another reader, takes the archive as well.
test("the Flipper archive reads with another zip reader", async (context) => {
  const python = ["/usr/bin/python3", "python3"].find((candidate) =>
    !childProcess.spawnSync(candidate, ["-c", "import zipfile"]).error);
  if (!python) {
    context.skip("no python3");
    return;
  }
  const core = await corePromise;
  const archive = path.join(given.scratch, "example.flipper.zip");
  fs.writeFileSync(archive, core.fileOutput(
      fs.readFileSync(path.join(given.inputs, "example.ccf")), "example.ccf", "flipper").bytes);
  const check = childProcess.spawnSync(python, ["-c", [
    "import sys, zipfile",
    "z = zipfile.ZipFile(sys.argv[1])",
    "assert z.testzip() is None",
    "print('\\n'.join(i.filename for i in z.infolist()))"].join("\n"), archive]);
  assert.equal(check.status, 0, check.stderr.toString());
  const names = check.stdout.toString().trim().split("\n");
  assert.equal(names[0], "example.flipper/");
  assert.ok(names.includes("example.flipper/TV.ir"), names.join(" "));
});

test("pasted codes decode as --decode decodes them", async () => {
  const core = await corePromise;
  const listing = JSON.parse(new TextDecoder().decode(core.fileOutput(
      fs.readFileSync(path.join(given.inputs, "example.ccf")), "example.ccf", "json").bytes));
  const pronto = [];
  (function walk(node) {
    if (Array.isArray(node)) node.forEach(walk);
    else if (node && typeof node === "object") {
      if (typeof node.pronto === "string" && node.pronto !== "") pronto.push(node.pronto);
      Object.values(node).forEach(walk);
    }
  })(listing);
  assert.ok(pronto.length >= 10, "codes of the example: " + pronto.length);
  // Short forms, a blank line and a comment, a code that is not Pronto hex,
  // CR LF line ends.
  const lines = [...new Set(pronto), "", "# a comment", "5000 0073 0000 0001 0001 0001",
                 "6000 0000 0000 0001 0000 000C", "0000 zz", "900A 006D 0000 0001 04FB 08F7",
                 "5001 0073 0000 0002 0005 0021 0001 0000", "6000 0000 0000 0002 0000 000C"];
  const text = lines.join("\r\n") + "\n";
  for (const format of ["text", "json", "csv", "esphome"]) {
    const output = core.decodedOutput(text, format);
    const native = support.runNative(given.native, given.inputs, ["--decode", "-f", format],
                                     text);
    assert.equal(native.status, 2, "a code that is not Pronto hex: " + native.stderr);
    const difference = support.firstDifference(output.bytes, native.stdout);
    assert.equal(difference, null, format + ": " + difference);
    assert.deepEqual(output.notes, support.nativeNotes(native.stderr), format);
  }
});
