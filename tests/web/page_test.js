// The page in headless Chromium (Debian's), driven by puppeteer-core: the
// bundled example dropped on it shows its tree and its panels drawn at the
// file's positions, a button's decodes, downloads equal to the native
// program's outputs, pasted codes decoded as --decode does; damaged files
// show every error where it occurs, and files that are not configuration
// files, cut short or too long say so; a slow file can be cancelled; the
// page stays within its panes at 200 % zoom, on a phone and with very long
// names, works from the keyboard, has no serious accessibility fault (axe-
// core), light or dark, and asks for nothing after it has loaded.
// Screenshots and the times from the drop to the drawn panel go to the
// output folder and the log.
//
//   node page_test.js --site BUILD-WEB/site --native BUILD/cfgshow
//       --inputs FOLDER --example examples/remote.ccf --out FOLDER
//
// Exits with 77 (skipped) without puppeteer-core (npm ci in tests/web) or
// Chromium, unless CFGSHOW_REQUIRE_BROWSER is set.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const support = require("./support.js");

const given = support.options(["site", "native", "inputs", "example", "out"]);
const kChromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find(fs.existsSync);
let puppeteer = null;
let axeSource = null;
try {
  puppeteer = require("puppeteer-core");
  axeSource = require("axe-core").source;
} catch (error) {
  puppeteer = null;
}
if (!puppeteer || !kChromium) {
  const missing = !puppeteer ? "puppeteer-core or axe-core (npm ci in tests/web)" : "chromium";
  console.log("skipped: no " + missing);
  process.exit(process.env.CFGSHOW_REQUIRE_BROWSER ? 1 : 77);
}

const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");

// The files the page loads, and the site: those and the label fonts.
const kLoadedFiles = ["index.html", "page.css", "page.js", "worker.js", "cfgshow_core.js",
                      "cfgshow_core.wasm", "bitmap_fonts.js", "bitmap_text.js",
                      "screen_painter.js"];
const kSiteFiles = [...kLoadedFiles, "bitmap_fonts.LICENSE"];
const kMostSiteBytes = 1024 * 1024;
const kWaitMs = 60000;

// ---- The static server and the browser -----------------------------------

const kTypes = {".html": "text/html", ".css": "text/css", ".js": "text/javascript",
                ".wasm": "application/wasm"};
const served = [];  // every path asked for, in order

function startServer() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).slice(1) ||
                 "index.html";
    served.push(name);
    if (!kLoadedFiles.includes(name)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {"Content-Type": kTypes[path.extname(name)]});
    response.end(fs.readFileSync(path.join(given.site, name)));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

let server, browser, page, origin;
let loaded = false;
const askedAfterLoad = [];  // what the first page asked for once it had loaded
const out = path.resolve(given.out);
const downloads = path.join(out, "downloads");
const nativeFolder = path.join(out, "native");

before(async () => {
  fs.rmSync(out, {recursive: true, force: true});
  for (const folder of [out, downloads, nativeFolder]) fs.mkdirSync(folder, {recursive: true});
  fs.copyFileSync(given.example, path.join(nativeFolder, "remote.ccf"));
  server = await startServer();
  origin = "http://127.0.0.1:" + server.address().port;
  // The machine's network is closed: nothing that would call out is started.
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({
    executablePath: kChromium, headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "cfgshow-chromium-")),
  });
  page = await newPage({width: 1400, height: 1000});
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior",
                     {behavior: "allow", downloadPath: downloads, eventsEnabled: true});
  await browser.defaultBrowserContext().overridePermissions(
      origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  page.on("request", (request) => {
    if (loaded && !/^(blob|data):/.test(request.url())) askedAfterLoad.push(request.url());
  });
  await page.goto(origin + "/");
  await page.waitForSelector("body[data-ready]", {timeout: kWaitMs});
  loaded = true;
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function newPage(viewport) {
  const opened = await browser.newPage();
  await opened.setViewport(viewport);
  opened.on("pageerror", (error) => console.log("page error: " + error.message));
  return opened;
}

// Drops files on the drop zone: [{name, bytes}].
function dropFiles(onPage, files) {
  return onPage.evaluate((dropped) => {
    const transfer = new DataTransfer();
    for (const {name, base64} of dropped) {
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    const zone = document.getElementById("drop-zone");
    zone.dispatchEvent(new DragEvent("dragover", {dataTransfer: transfer, bubbles: true}));
    zone.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true}));
  }, files.map(({name, bytes}) => ({name, base64: Buffer.from(bytes).toString("base64")})));
}

async function listedAfter(onPage, before) {
  await onPage.waitForFunction((count) => window.cfgshowTimings.length > count,
                               {timeout: kWaitMs}, before);
  return onPage.evaluate(() => window.cfgshowTimings[window.cfgshowTimings.length - 1].ms);
}

// Drops files made here and waits until the first is listed.
async function openDropped(onPage, files) {
  const before = await onPage.evaluate(() => window.cfgshowTimings.length);
  await dropFiles(onPage, files);
  await listedAfter(onPage, before);
  return statusText(onPage);
}

function statusText(onPage) {
  return onPage.evaluate(() => document.getElementById("status-text").textContent);
}

// Opens a file by dropping it on the drop zone, or through the file input;
// returns the page's time from the drop to the drawn panel.
async function openFile(onPage, file, how, name = path.basename(file)) {
  const before = await onPage.evaluate(() => window.cfgshowTimings.length);
  if (how === "drop") {
    await dropFiles(onPage, [{name, bytes: fs.readFileSync(file)}]);
  } else {
    const input = await onPage.$("#file-input");
    await input.uploadFile(file);
  }
  return listedAfter(onPage, before);
}

// The header's identification strings, as an editor writes them.
const kIdentification = [[8, [0x40, 0xA5, 0x5A, 0x40, 0x5F, 0x43, 0x43, 0x46]],
                         [32, [0x43, 0x43, 0x46, 0x00]]];

function identified(bytes) {
  return kIdentification.every(([at, expected]) =>
    expected.every((byte, i) => bytes[at + i] === byte));
}

function withIdentification(bytes) {
  const copy = Buffer.from(bytes);
  for (const [at, expected] of kIdentification) copy.set(expected, at);
  return copy;
}

// A file listed says "Listed" where its header identifies it, and that it is
// not a configuration file where it does not.
function assertListedStatus(status, file) {
  if (identified(fs.readFileSync(file))) assert.match(status, /^Listed /, file);
  else assert.match(status, /: not a configuration file \(its header is /, file);
}

function nativeJson(folder, fileName) {
  const run = support.runNative(given.native, folder, ["-f", "json", "-o", "-", fileName]);
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout.toString("utf8"));
}

const labelOr = (label, missing) => (label === null || label === undefined ? missing : label);
// Names in the tree: an empty one is shown as a missing one.
const nameOr = (name, missing = "(no name)") => (name === "" ? missing : labelOr(name, missing));
const keyText = (key) =>
  (key.label !== undefined ? key.key + ": " + nameOr(key.label, "(no label)") : key.key);

async function clickNode(kind, name) {
  const nodes = await page.$$("#tree .node[data-kind=" + kind + "]");
  for (const node of nodes) {
    if (await node.$eval(".name", (element) => element.textContent) === name) {
      await node.click();
      return;
    }
  }
  throw new Error("no " + kind + " " + name + " in the tree");
}

// The boxes of a panel as the JSON places them: depth first, each frame's
// children offset by the frame's position.
function expectedBoxes(children, x = 0, y = 0, boxes = []) {
  for (const child of children) {
    if (child.type === "unknown") continue;
    const label = child.type === "button" ? labelOr(child.name, "(no label)") : "";
    boxes.push({type: child.type, x: x + child.x, y: y + child.y, width: child.width,
                height: child.height, label});
    if (child.type === "frame") expectedBoxes(child.children, x + child.x, y + child.y, boxes);
  }
  return boxes;
}

// The boxes drawn, in points: their offsets from the panel's canvas divided
// by the drawing's scale.
function drawnBoxes(onPage = page) {
  return onPage.evaluate(() => {
    const canvas = document.querySelector("#drawing .canvas");
    const scale = Number(canvas.dataset.scale);
    const origin = canvas.getBoundingClientRect();
    return [...canvas.querySelectorAll(".box")].map((box) => {
      const rect = box.getBoundingClientRect();
      const round = (value) => Math.round(value * 100) / 100;
      const isButton = box.classList.contains("button");
      return {type: isButton ? "button" : "frame",
              x: round((rect.left - origin.left) / scale),
              y: round((rect.top - origin.top) / scale),
              width: round(rect.width / scale), height: round(rect.height / scale),
              label: isButton ? box.querySelector(".label").textContent : ""};
    });
  });
}

function allPanels(listing) {
  return listing.lists.flatMap((list) => list.devices.flatMap((device) => device.panels));
}

// ---- The tests -----------------------------------------------------------

test("the site's folder holds the site alone, in 1 MiB", () => {
  assert.deepEqual(fs.readdirSync(given.site).sort(), [...kSiteFiles].sort());
  const sizes = kSiteFiles.map((name) => fs.statSync(path.join(given.site, name)).size);
  const total = sizes.reduce((sum, size) => sum + size, 0);
  console.log("site: " + kSiteFiles.map((name, i) => name + " " + sizes[i]).join(", ") +
              "; " + total + " bytes in all");
  assert.ok(total < kMostSiteBytes, total + " bytes");
});

let example;
test("the dropped example shows its tree, its name, size and layout", async () => {
  example = nativeJson(nativeFolder, "remote.ccf");
  const ms = await openFile(page, given.example, "drop", "remote.ccf");
  console.log("drop to drawn panel: remote.ccf (" + fs.statSync(given.example).size +
              " bytes) " + ms.toFixed(1) + " ms (target 200 ms)");
  const facts = await page.evaluate(() => ["file-name", "file-size", "file-layout"].map(
      (id) => document.getElementById(id).textContent));
  assert.deepEqual(facts, ["remote.ccf", "4.0 KiB (4,090 bytes)", "grey"]);
  assert.deepEqual(await shownTree(), expectedTree(example));
});

// The tree's lists, devices, hard keys and panels as shown, and as the JSON
// listing has them.
function shownTree() {
  return page.evaluate(() => [...document.querySelectorAll("#tree > details.list")]
      .map((list) => ({
        name: list.querySelector(":scope > summary .name").textContent,
        devices: [...list.querySelectorAll(":scope > ul > li > details.device")].map((device) => ({
          name: device.querySelector(":scope > summary .name").textContent,
          keys: [...device.querySelectorAll(".node[data-kind=key] .name")].map(
              (n) => n.textContent),
          panels: [...device.querySelectorAll(".node[data-kind=panel] .name")].map(
              (n) => n.textContent),
        })),
      })));
}

function expectedTree(listing) {
  return listing.lists.map((list) => ({
    name: list.name + " (" + list.devices.length + (list.devices.length === 1 ? " device)"
                                                                              : " devices)"),
    devices: list.devices.map((device) => ({
      name: nameOr(device.name), keys: device.hard_keys.map(keyText),
      panels: device.panels.map((panel) => nameOr(panel.name)),
    })),
  }));
}

test("every panel of the example is drawn at the file's positions and sizes", async () => {
  const first = allPanels(example)[0];
  assert.deepEqual(await drawnBoxes(), expectedBoxes(first.children), "the first panel");
  const canvas = await page.$("#drawing .canvas");
  await canvas.screenshot({path: path.join(out, "example_first_panel.png")});
  await page.screenshot({path: path.join(out, "page_example.png"), fullPage: true});
  let nested = 0;
  for (const panel of allPanels(example)) {
    await openPanel(panel.name);
    const boxes = expectedBoxes(panel.children);
    nested += boxes.filter((box) => box.type === "frame").length;
    assert.deepEqual(await drawnBoxes(), boxes, "panel " + panel.name);
  }
  assert.ok(nested >= 2, "frames drawn: " + nested);
});

// ---- The painted screen ----------------------------------------------------

const {paintReference} = require("./reference_screen.js");
let fontData = null;

// The open panel's canvas: its size and RGBA pixels.
function paintedScreen(onPage = page) {
  return onPage.evaluate(() => {
    const canvas = document.querySelector("#drawing canvas.screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return {width: canvas.width, height: canvas.height, rgba: btoa(text)};
  });
}

// The first pixel where the page's canvas differs from the reference, and
// how many differ.
async function screenDifference(expected) {
  const painted = await paintedScreen();
  if (painted.width !== expected.width || painted.height !== expected.height) {
    return painted.width + " x " + painted.height + " against " + expected.width + " x " +
           expected.height;
  }
  const rgba = Buffer.from(painted.rgba, "base64");
  let first = null;
  let count = 0;
  for (let i = 0; i < rgba.length; ++i) {
    if (rgba[i] === expected.rgba[i]) continue;
    const pixel = Math.floor(i / 4);
    if (first === null) {
      first = "(" + (pixel % painted.width) + ", " + Math.floor(pixel / painted.width) + "): " +
              [...rgba.subarray(pixel * 4, pixel * 4 + 3)] + " against " +
              [...expected.rgba.subarray(pixel * 4, pixel * 4 + 3)];
    }
    ++count;
    i = pixel * 4 + 3;
  }
  return first === null ? null : count + " pixels differ, the first at " + first;
}

// Opens the tree's panel node and waits until its panel is drawn anew.
async function openNode(node) {
  await page.evaluate(() => {
    const drawn = document.querySelector("#drawing .canvas");
    if (drawn) drawn.dataset.old = "true";
  });
  await node.click();
  await page.waitForSelector("#drawing .canvas:not([data-old])", {timeout: kWaitMs});
}

function buttonsOf(children, found = []) {
  for (const child of children) {
    if (child.type === "button") found.push(child);
    if (child.type === "frame") buttonsOf(child.children, found);
  }
  return found;
}

// The rows of a decode table as the JSON's decodes give them: every decode,
// the extended ones too, the code's best flagged, and the back half of a
// Denon pair as in the text.
function decodeRows(decodes, best) {
  const number = (value) => (value === null ? "\u2013" : String(value));
  return decodes.map((decode, index) => [
    decode.protocol, number(decode.device), number(decode.subdevice), number(decode.function),
    decode.efc.length ? decode.efc.join(" ") : "\u2013",
    [index === best ? "best" : "", decode.back_half ? "back half" : ""].filter(Boolean)
        .join(", ")]);
}

async function openPanel(name) {
  await clickNode("panel", name);
  await waitForTitle("Panel " + name);
}

// Buttons of the example: one with an NEC code, which the extended set names
// too (its decode the best), one whose Denon code has its back half.
for (const [panelName, buttonName, backHalf, extended] of [["Main", "Power Toggle", false, true],
                                                           ["Amp", "Tuner", true, false]]) {
  test("button " + buttonName + " chosen with the keyboard shows its decodes, carrier and " +
       "Pronto hex", async () => {
    await openPanel(panelName);
    const panel = allPanels(example).find((candidate) => candidate.name === panelName);
    const button = panel.children.find((child) => child.name === buttonName);
    const code = button.actions.find((action) => action.ir_code).ir_code;
    await page.evaluate((name) => [...document.querySelectorAll(".box.button")].find(
        (box) => box.textContent === name).focus(), buttonName);
    await page.keyboard.press("Enter");
    await page.waitForFunction((title) => document.querySelector("#details h3").textContent ===
                                          title, {timeout: kWaitMs}, "Button " + buttonName);
    const shown = await page.evaluate(() => ({
      rows: [...document.querySelectorAll("#details table.decodes tbody tr")].map(
          (row) => [...row.cells].map((cell) => cell.textContent)),
      pronto: document.querySelector("#details .pronto").textContent,
      text: document.getElementById("details").textContent,
    }));
    assert.deepEqual(shown.rows, decodeRows(code.decodes, code.best));
    assert.ok(code.decodes.length > 0);
    assert.equal(code.decodes[code.best].source, extended ? "extended" : "builtin");
    assert.equal(shown.rows[code.best][5].startsWith("best"), true);
    assert.equal(code.decodes.some((decode) => decode.back_half), backHalf);
    assert.equal(shown.pronto, code.pronto);
    assert.ok(shown.text.includes("Carrier: " + (code.carrier_hz / 1000).toFixed(1) + " kHz"),
              shown.text);
    await page.screenshot({path: path.join(out, "page_example_" + panelName + ".png")});
    await page.click("#details .copy");
    await page.waitForFunction(() => document.querySelector("#details .copy").textContent ===
                                     "Copied", {timeout: kWaitMs});
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code.pronto);
  });
}

test("the tree moves with the arrow keys and opens a panel with Space", async () => {
  await page.evaluate(() => [...document.querySelectorAll("#tree .node")].find(
      (node) => node.textContent === "Main").focus());
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Menu");
  await page.keyboard.press("Space");
  await waitForTitle("Panel Menu");
});

// Waits for the browser to finish writing a download of that name.
async function downloaded(name) {
  const file = path.join(downloads, name);
  const deadline = Date.now() + kWaitMs;
  while (Date.now() < deadline) {
    const partial = fs.readdirSync(downloads).some((entry) => entry.endsWith(".crdownload"));
    if (fs.existsSync(file) && !partial) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(name + " was not downloaded; the folder has " +
                  fs.readdirSync(downloads).join(", "));
}

test("every download is the command line's output for the same file", async () => {
  const kFormats = [["text", "remote.txt"], ["json", "remote.json"],
                    ["flipper", "remote.flipper.zip"], ["lirc", "remote.lircd.conf"],
                    ["broadlink", "remote.broadlink.json"], ["csv", "remote.csv"],
                    ["esphome", "remote.esphome.yaml"]];
  for (const [format, name] of kFormats) {
    const run = support.runNative(given.native, nativeFolder, ["-f", format, "remote.ccf"]);
    assert.equal(run.status, 0, run.stderr);
    await page.click(".download-buttons button[data-format=" + format + "]");
    const bytes = await downloaded(name);
    if (format === "flipper") {
      assert.deepEqual(support.readStoredZip(bytes), support.readFolder(
          path.join(nativeFolder, "remote.flipper"), "remote.flipper"));
    } else {
      const difference = support.firstDifference(bytes,
                                                 fs.readFileSync(path.join(nativeFolder, name)));
      assert.equal(difference, null, name + ": " + difference);
    }
    await page.waitForFunction((file) => document.getElementById("download-notes").textContent
        .startsWith("Downloaded " + file), {timeout: kWaitMs}, name);
    const notes = await page.$$eval("#download-notes li",
                                    (items) => items.map((i) => i.textContent));
    assert.deepEqual(notes, support.nativeNotes(run.stderr), name);
  }
});

// Decoded by the button and by Ctrl+Enter in the box.
test("pasted Pronto hex decodes as --decode decodes it", async () => {
  const codes = [...new Set(allPanels(example).flatMap((panel) => expectedCodes(panel.children)))];
  const text = codes.join("\n") + "\n0000 zz\n";
  const native = support.runNative(given.native, nativeFolder, ["--decode"], text);
  for (const how of ["button", "Ctrl+Enter"]) {
    await page.$eval("#codes", (area, value) => (area.value = value), text);
    await page.$eval("#decoded", (decoded) => decoded.replaceChildren());
    if (how === "button") {
      await page.click("#decode");
    } else {
      await page.focus("#codes");
      await page.keyboard.down("Control");
      await page.keyboard.press("Enter");
      await page.keyboard.up("Control");
    }
    await page.waitForSelector("#decoded pre.decode-text", {timeout: kWaitMs});
    const shown = await page.evaluate(() => ({
      text: document.querySelector("#decoded pre.decode-text").textContent,
      errors: [...document.querySelectorAll("#decoded ul.errors li")].map((i) => i.textContent),
      codes: document.querySelectorAll("#decoded .decoded-code").length,
      area: document.getElementById("codes").value,
    }));
    assert.equal(shown.text, native.stdout.toString("latin1"), how);
    assert.deepEqual(shown.errors, support.nativeNotes(native.stderr), how);
    assert.equal(shown.codes, codes.length, how);
    assert.equal(shown.area, text, how + ": the box keeps its text");
  }
});

function expectedCodes(children) {
  return children.flatMap((child) => {
    if (child.type === "frame") return expectedCodes(child.children);
    if (child.type !== "button") return [];
    return child.actions.filter((a) => a.ir_code).map((a) => a.ir_code.pronto);
  });
}

// The errors of the icons that a panel's frames and buttons show, each
// icon once.
function iconErrorsOf(listing, panel) {
  const icons = new Map(listing.icons.map((icon) => [icon.address, icon]));
  const seen = new Set();
  (function walk(children) {
    for (const child of children) {
      const addresses = child.type === "frame" ? [child.icon]
          : child.type === "button" ? child.icons : [];
      for (const address of addresses) if (address !== null) seen.add(address);
      if (child.type === "frame") walk(child.children);
    }
  })(panel.children);
  // A field outside the file names no icon: it has no entry.
  return [...seen].filter((address) => icons.has(address))
      .flatMap((address) => icons.get(address).errors);
}

// Every error of a node and of everything inside it.
function errorsWithin(node) {
  const errors = [];
  (function walk(value) {
    if (Array.isArray(value)) value.forEach(walk);
    else if (value && typeof value === "object") {
      for (const [key, inner] of Object.entries(value)) {
        if (key === "errors") errors.push(...inner);
        else walk(inner);
      }
    }
  })(node);
  return errors.sort();
}

for (const damaged of ["broken_records", "remote_truncated"]) {
  test("the errors of " + damaged + ".ccf are shown where they occur", async () => {
    const file = path.join(given.inputs, damaged + ".ccf");
    const listing = nativeJson(given.inputs, damaged + ".ccf");
    await openFile(page, file, "input");
    const tree = await page.evaluate(() => ({
      file: [...document.querySelectorAll("#file-errors li")].map((i) => i.textContent),
      lists: [...document.querySelectorAll("#tree > details.list")].map((list) =>
        [...list.querySelectorAll(":scope > ul.errors li")].map((i) => i.textContent)),
      devices: [...document.querySelectorAll("#tree details.device")].map((device) =>
        [...device.querySelectorAll(":scope > ul.errors li")].map((i) => i.textContent)),
    }));
    assert.deepEqual(tree.file, (listing.stopped ? ["The listing stopped early: " +
                                                    listing.stopped + "."] : [])
        .concat(listing.errors, listing.timers.errors));
    assert.deepEqual(tree.lists, listing.lists.map((list) => list.errors));
    assert.deepEqual(tree.devices, listing.lists.flatMap((list) => list.devices.map(
        (device) => device.errors)));
    let shownInNodes = 0;
    const nodes = listing.lists.flatMap((list) => list.devices.flatMap((device) =>
      device.hard_keys.map((key) => ["key", keyText(key), key])
          .concat(device.panels.map((panel) => ["panel", nameOr(panel.name), panel]))));
    const buttons = await page.$$("#tree .node");
    assert.equal(buttons.length, nodes.length);
    for (let i = 0; i < nodes.length; ++i) {
      const [kind, name, node] = nodes[i];
      // The badge counts the node's own errors; the panel also shows those
      // of the icons it shows.
      const own = errorsWithin(node);
      const expected = own.concat(kind === "panel" ? iconErrorsOf(listing, node) : []).sort();
      if (expected.length === 0) continue;
      const badge = own.length ? await buttons[i].$eval(".badge", (b) => b.textContent) : null;
      assert.equal(badge, own.length ? own.length + (own.length === 1 ? " error" : " errors")
                                     : null);
      await buttons[i].click();
      await waitForTitle(kind === "key" ? "Hard key " + node.key : "Panel " + name);
      const shown = await page.$$eval("#view-errors .error", (items) =>
        items.map((item) => item.textContent).sort());
      assert.deepEqual(shown, expected, kind + " " + name);
      shownInNodes += shown.length;
    }
    // Icons' errors are shown at every panel that shows the icon.
    const all = errorsWithin(listing).length - errorsWithin(listing.icons).length +
                allPanels(listing).map((panel) => iconErrorsOf(listing, panel).length)
                    .reduce((sum, count) => sum + count, 0);
    const inTree = tree.file.length + tree.lists.flat().length + tree.devices.flat().length;
    assert.equal(inTree + shownInNodes - (listing.stopped ? 1 : 0), all);
    assert.ok(all > 0, damaged + " has errors");
    await page.screenshot({path: path.join(out, "page_" + damaged + ".png"), fullPage: true});
  });
}

test("the realistic 512 KiB file is listed and drawn", async () => {
  const file = path.join(given.inputs, "realistic.ccf");
  const ms = await openFile(page, file, "input");
  console.log("drop to drawn panel: realistic.ccf (" + fs.statSync(file).size + " bytes) " +
              ms.toFixed(1) + " ms (target 1000 ms)");
  const listing = nativeJson(given.inputs, "realistic.ccf");
  assert.deepEqual(await drawnBoxes(), expectedBoxes(allPanels(listing)[0].children));
  assert.equal(await page.$$eval("#tree .node[data-kind=panel]", (nodes) => nodes.length),
               allPanels(listing).length);
});

async function cancelWhenShown() {
  await page.waitForSelector("#cancel:not([hidden])", {timeout: kWaitMs});
  await page.click("#cancel");
}

// Its code is cut into frames across a peak space until the work limit: the
// listing takes long.
test("a file that takes long is cancelled and the page goes on", async () => {
  const slow = path.join(given.inputs, "repeated_peaked_code.ccf");
  const input = await page.$("#file-input");
  await input.uploadFile(slow);
  await cancelWhenShown();
  await waitForStatus("Cancelled: the file was not listed.");
  assert.equal(await page.$$eval("#tree .node", (nodes) => nodes.length), 0);
  // A download cancelled: the file stays open, listed again by a new worker.
  await openFile(page, slow, "drop");
  await page.click(".download-buttons button[data-format=text]");
  await cancelWhenShown();
  await waitForStatus("Cancelled.");
  const listing = nativeJson(given.inputs, "repeated_peaked_code.ccf");
  assert.deepEqual(await drawnBoxes(), expectedBoxes(allPanels(listing)[0].children));
  // The new worker knows the drawn button: its details come anew.
  await page.evaluate(() => {
    document.getElementById("details").replaceChildren();
    document.querySelector("#drawing .box.button").click();
  });
  await page.waitForSelector("#details .code", {timeout: kWaitMs});
  await openFile(page, given.example, "drop", "remote.ccf");
  assert.deepEqual(await drawnBoxes(), expectedBoxes(allPanels(example)[0].children));
});

// Files crafted against the walk: 17,000 frames nested, a panel chain that
// thousands of devices share, codes with thousands of decodes. Each opens,
// and the page shows a bounded part of it.
test("crafted files open with their first panel drawn in part", async () => {
  for (const name of ["deep_frame_chain", "shared_panel_chain", "zero_spaces_codes"]) {
    await openFile(page, path.join(given.inputs, name + ".ccf"), "input");
    const shown = await page.evaluate(() => ({
      status: document.getElementById("status-text").textContent,
      chosen: document.querySelectorAll("#tree .node[aria-current]").length,
      boxes: document.querySelectorAll("#drawing .box").length,
      nodes: document.querySelectorAll("#tree .node[data-node-id]").length,
      drawing: document.getElementById("drawing").textContent,
      details: document.getElementById("details").textContent,
    }));
    assertListedStatus(shown.status, path.join(given.inputs, name + ".ccf"));
    assert.equal(shown.chosen, 1, name);
    assert.ok(shown.boxes <= 2000 && shown.nodes <= 900, name + ": " + JSON.stringify(shown));
    if (name === "deep_frame_chain") assert.match(shown.drawing, /The first 32 of \d+ frames/);
    if (name === "shared_panel_chain") {
      assert.ok(await page.$("#tree .node.more"), "the rest of the panels a step at a time");
    }
    if (name === "zero_spaces_codes") assert.match(shown.details, /The first 100 of \d+ decodes/);
  }
});

// Its JSON listing (frames upon frames and no button) would run to
// gigabytes: the listing stops at the JSON document's own bound, the page
// lists it up to there and says so, and the next file lists as usual.
test("a file whose JSON listing reaches its bound is listed up to it", async () => {
  const input = await page.$("#file-input");
  const started = Date.now();
  await input.uploadFile(path.join(given.inputs, "empty_frame_fan_out.ccf"));
  await page.waitForFunction(() => !/^Listing /.test(
      document.getElementById("status-text").textContent), {timeout: 4 * kWaitMs});
  console.log("# empty_frame_fan_out.ccf listed in " + (Date.now() - started) + " ms");
  const shown = await page.evaluate(() => ({
    status: document.getElementById("status-text").textContent,
    fileErrors: document.getElementById("file-errors").textContent,
    boxes: document.querySelectorAll("#drawing .box").length,
  }));
  assertListedStatus(shown.status, path.join(given.inputs, "empty_frame_fan_out.ccf"));
  assert.match(shown.fileErrors, /The listing stopped early: listing too long\./);
  assert.ok(shown.boxes > 0 && shown.boxes <= 2000, JSON.stringify(shown));
  await openFile(page, given.example, "drop", "remote.ccf");
  assert.deepEqual(await drawnBoxes(), expectedBoxes(allPanels(example)[0].children));
});

test("choosing the same file again opens it again", async () => {
  const input = await page.$("#file-input");
  for (let i = 0; i < 2; ++i) {
    const before = await page.evaluate(() => window.cfgshowTimings.length);
    await input.uploadFile(given.example);
    await listedAfter(page, before);
  }
  assert.equal(await page.$eval("#file-input", (chooser) => chooser.value), "");
});

const kGreyDeviceRecordBytes = 64;

// Files made from bytes here: a picture, random bytes, an empty file, and
// the example with its header's identification strings (as an editor
// writes them) whole, cut within a device record and within the header, and
// padded past 512 KiB. Each is listed, with what is wrong said in place of
// "Listed".
test("what is wrong with a file is said in place of \"Listed\"", async () => {
  const bytes = withIdentification(fs.readFileSync(given.example));
  const cutAt = 3800;
  const cut = example.lists.flatMap((list) => list.devices).filter((device) =>
    device.address <= cutAt && cutAt < device.address + kGreyDeviceRecordBytes);
  assert.equal(cut.length, 1, "one device record spans byte " + cutAt);
  const picture = Buffer.from("89504E470D0A1A0A0000000D49484452000000100000001008060000001FF3FF61",
                              "hex");
  let seed = 12345;
  const random = Buffer.from(Array.from({length: 3000}, () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed >> 16 & 0xFF;
  }));
  const hex = (data) => [...data].map((byte) => byte.toString(16).toUpperCase()
                                                    .padStart(2, "0")).join(" ");
  const kCases = [
    ["picture.ccf", picture, "picture.ccf: not a configuration file (its header is 89 50 4E 47 " +
     "0D 0A 1A 0A 00 00 00 0D 49 48 44 52 \u2026 \u201C.PNG........IHDR\u201D)."],
    ["random.ccf", random, "random.ccf: not a configuration file (its header is " +
     hex(random.subarray(0, 16)) + " \u2026"],
    ["empty.ccf", Buffer.alloc(0), "empty.ccf: not a configuration file (it is empty)."],
    ["remote.ccf", bytes, /^Listed remote\.ccf in \d+ ms\.$/],
    ["cut.ccf", bytes.subarray(0, cutAt), "cut.ccf: the file ends at byte 3,800, within the " +
     "record at " + cut[0].address.toString(16).toUpperCase().padStart(8, "0") + "."],
    ["header.ccf", bytes.subarray(0, 50), "header.ccf: the file ends at byte 50, within the " +
     "header."],
    ["long.ccf", Buffer.concat([bytes, Buffer.alloc(600000 - bytes.length)]),
     "long.ccf: only the first 512 KiB of its 600,000 bytes were read."],
  ];
  for (const [name, data, expected] of kCases) {
    const status = await openDropped(page, [{name, bytes: data}]);
    if (expected instanceof RegExp) assert.match(status, expected, name);
    else if (name === "random.ccf") assert.ok(status.startsWith(expected), status);
    else assert.equal(status, expected, name);
    const listed = await page.evaluate(() => ({
      lists: document.querySelectorAll("#tree > details.list").length,
      downloads: !document.querySelector(".download-buttons button").disabled,
    }));
    assert.deepEqual(listed, {lists: 3, downloads: true}, name + " is listed all the same");
  }
  await page.screenshot({path: path.join(out, "page_not_a_configuration_file.png")});
});

// Drops through the browser's own drag and drop, as a file manager would:
// a folder is given as an entry that says so.
async function dropPaths(onPage, paths) {
  const box = await (await onPage.$("#drop-zone")).boundingBox();
  const at = {x: box.x + box.width / 2, y: box.y + box.height / 2};
  const session = await onPage.createCDPSession();
  const data = {items: [], files: paths, dragOperationsMask: 1};
  for (const type of ["dragEnter", "dragOver", "drop"]) {
    await session.send("Input.dispatchDragEvent", {type, ...at, data});
  }
  await session.detach();
}

test("a dropped folder, and files dropped together, are said so", async () => {
  const folder = path.join(out, "remotes");
  const file = path.join(out, "remote.ccf");
  fs.mkdirSync(folder, {recursive: true});
  fs.writeFileSync(file, withIdentification(fs.readFileSync(given.example)));
  const other = {name: "other.ccf", bytes: fs.readFileSync(given.example)};
  assert.match(await openDropped(page, [{name: "remote.ccf", bytes: fs.readFileSync(file)}, other]),
               /^Listed remote\.ccf \(the first of the 2 files dropped\) in \d+ ms\.$/);
  assert.equal(await page.$eval("#file-name", (name) => name.textContent), "remote.ccf");
  const before = await page.evaluate(() => window.cfgshowTimings.length);
  await dropPaths(page, [folder]);
  await page.waitForFunction(() => / folder/.test(
      document.getElementById("status-text").textContent), {timeout: kWaitMs});
  assert.equal(await statusText(page), "remotes is a folder: drop a .ccf file, or choose one.");
  await dropPaths(page, [folder, file]);
  await listedAfter(page, before);
  assert.match(await statusText(page),
               /^Listed remote\.ccf \(1 folder dropped with it, not opened\) in \d+ ms\.$/);
});

test("devices and panels with empty names show \"(no name)\"", async () => {
  const file = path.join(given.inputs, "empty_names.ccf");
  await openFile(page, file, "input");
  const tree = await shownTree();
  assert.deepEqual(tree, expectedTree(nativeJson(given.inputs, "empty_names.ccf")));
  const names = tree.flatMap((list) => list.devices.flatMap((device) =>
    [device.name, ...device.panels]));
  assert.deepEqual(names, ["(no name)", "(no name)", "(no name)", "Main"]);
  assert.equal(await page.$eval("#view-title", (title) => title.textContent), "Panel (no name)");
});

// A file that holds no IR code: no download, and the command line's reason.
test("an export of no code the format can hold is no download and says so", async () => {
  await openFile(page, path.join(given.inputs, "empty_names.ccf"), "input");
  for (const [format, extension] of [["lirc", ".lircd.conf"], ["flipper", ".flipper"],
                                     ["csv", ".csv"], ["esphome", ".esphome.yaml"]]) {
    const written = path.join(nativeFolder, "empty_names" + extension);
    const native = support.runNative(given.native, given.inputs,
                                     ["-f", format, "-o", written, "empty_names.ccf"]);
    assert.equal(native.status, 0, native.stderr);
    assert.ok(!fs.existsSync(written), format);
    const reason = "empty_names.ccf holds no IR code to export as " + format;
    assert.deepEqual(support.nativeNotes(native.stderr), [reason]);
    await page.click(".download-buttons button[data-format=" + format + "]");
    await page.waitForFunction((text) => document.getElementById("download-notes").textContent ===
                                         text, {timeout: kWaitMs}, "Not written: " + reason);
    assert.ok(!fs.readdirSync(downloads).some((entry) => entry.startsWith("empty_names")), format);
  }
});

// Chooses the drawn button of the name and waits for its details, new ones
// (those shown before are marked old).
async function chooseDrawnButton(onPage, name) {
  await onPage.$eval("#details", (details) => details.firstChild.setAttribute("data-old", ""));
  await onPage.evaluate((label) => [...document.querySelectorAll(".box.button")].find(
      (box) => box.textContent === label).click(), name);
  await onPage.waitForFunction((title) => {
    const heading = document.querySelector("#details > h3:not([data-old])");
    return heading && heading.textContent === title;
  }, {timeout: kWaitMs}, "Button " + name);
}

// Details say a short sentence when they change, not their whole text.
test("the live regions say short sentences; Details is not one", async () => {
  await openFile(page, given.example, "drop", "remote.ccf");
  await openPanel("Main");
  await chooseDrawnButton(page, "Power Toggle");
  const button = allPanels(example).find((panel) => panel.name === "Main").children.find(
      (child) => child.name === "Power Toggle");
  const shown = await page.evaluate(() => ({
    regions: [...document.querySelectorAll("[aria-live], [role=status], [role=alert]")].map(
        (region) => region.textContent.trim()),
    detailsLive: document.getElementById("details").closest(
        "[aria-live], [role=status], [role=alert]") !== null,
    detailsText: document.getElementById("details").textContent.length,
    announcement: document.getElementById("announcement").textContent,
  }));
  assert.equal(shown.detailsLive, false);
  assert.ok(shown.detailsText > 200, "the details are long: " + shown.detailsText);
  for (const text of shown.regions) assert.ok(text.length <= 200, text);
  assert.equal(shown.announcement, "Button Power Toggle: " + button.actions.length +
                                   (button.actions.length === 1 ? " action." : " actions."));
});

async function axeViolations(onPage) {
  // Evaluated through the debugger: the page's own policy runs no script
  // of another origin or inline.
  await onPage.evaluate(axeSource);
  return onPage.evaluate(async () => (await window.axe.run(document)).violations.map(
      (violation) => ({id: violation.id, impact: violation.impact,
                       nodes: violation.nodes.map((node) => node.target.join(" "))})));
}

function luminance(colour) {
  const [r, g, b] = colour.match(/\d+/g).map(Number);
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
}

// With a button's codes and pasted codes decoded on the page, in the light
// and the dark scheme; the drawn screen keeps its colours in both.
test("axe-core finds no serious or critical fault, light or dark", async () => {
  await page.$eval("#codes", (area, value) => (area.value = value),
                   expectedCodes(allPanels(example)[0].children).join("\n"));
  await page.click("#decode");
  await page.waitForSelector("#decoded pre.decode-text", {timeout: kWaitMs});
  const colours = {};
  for (const scheme of ["light", "dark"]) {
    await page.emulateMediaFeatures([{name: "prefers-color-scheme", value: scheme}]);
    const violations = await axeViolations(page);
    for (const violation of violations) console.log("# axe, " + scheme + ": " +
                                                    JSON.stringify(violation));
    assert.deepEqual(violations.filter((v) => ["serious", "critical"].includes(v.impact)), [],
                     scheme);
    colours[scheme] = await page.evaluate(() => {
      const style = (selector, property) =>
        getComputedStyle(document.querySelector(selector))[property];
      return {paper: style("html", "backgroundColor"), ink: style("html", "color"),
              screen: style("#drawing .canvas", "backgroundColor")};
    });
    await page.screenshot({path: path.join(out, "page_" + scheme + ".png"), fullPage: true});
  }
  await page.emulateMediaFeatures([]);
  assert.ok(luminance(colours.light.paper) > luminance(colours.light.ink), "light");
  assert.ok(luminance(colours.dark.paper) < luminance(colours.dark.ink), "dark");
  assert.equal(colours.dark.screen, colours.light.screen);
});

// The panes' boxes, the page's width and whether a name's text is cut.
function layoutOf(onPage) {
  return onPage.evaluate(() => ({
    panes: [...document.querySelectorAll(".pane")].map((pane) => {
      const rect = pane.getBoundingClientRect();
      return [rect.left, rect.top, rect.width, rect.height];
    }),
    pageWidth: document.documentElement.scrollWidth,
    windowWidth: document.documentElement.clientWidth,
    namesCut: [...document.querySelectorAll("#tree .name, #view-title")].some(
        (name) => name.scrollWidth > name.clientWidth),
  }));
}

test("long names are cut short without moving the panes", async () => {
  await openFile(page, given.example, "drop", "remote.ccf");
  const usual = await layoutOf(page);
  await openFile(page, path.join(given.inputs, "long_names.ccf"), "input");
  const long = await layoutOf(page);
  assert.deepEqual(long.panes, usual.panes);
  assert.ok(long.namesCut && !usual.namesCut);
  assert.ok(long.pageWidth <= long.windowWidth, long.pageWidth + " > " + long.windowWidth);
  await page.screenshot({path: path.join(out, "page_long_names.png"), fullPage: true});
});

// Downloads come from blob: URLs, the module and the worker were made once.
test("nothing is asked for after the page has loaded", () => {
  assert.deepEqual(askedAfterLoad, []);
  assert.deepEqual([...served].sort(), [...kLoadedFiles].sort(), "each file once");
});

test("at 200 % zoom the page fits the window's width", async () => {
  // A 1280 x 900 window at 200 %: 640 x 450 CSS pixels, two device pixels each.
  const zoomed = await newPage({width: 640, height: 450, deviceScaleFactor: 2});
  await zoomed.goto(origin + "/");
  await zoomed.waitForSelector("body[data-ready]", {timeout: kWaitMs});
  await openFile(zoomed, given.example, "drop", "remote.ccf");
  const layout = await layoutOf(zoomed);
  assert.ok(layout.pageWidth <= layout.windowWidth, layout.pageWidth + " > " + layout.windowWidth);
  for (const [left, , width] of layout.panes) assert.ok(left >= 0 && left + width <= 640);
  await zoomed.screenshot({path: path.join(out, "page_zoom_200.png"), fullPage: true});
  await zoomed.close();
});


// A page of its own, with the example open.
async function pageWithExample(viewport) {
  const opened = await newPage(viewport);
  await opened.goto(origin + "/");
  await opened.waitForSelector("body[data-ready]", {timeout: kWaitMs});
  await openFile(opened, given.example, "drop", "remote.ccf");
  return opened;
}

test("on a 375 px wide phone the panel fits and a chosen button's details come into view",
     async () => {
  const phone = await pageWithExample({width: 375, height: 667, deviceScaleFactor: 2,
                                       isMobile: true, hasTouch: true});
  const layout = await layoutOf(phone);
  assert.ok(layout.pageWidth <= layout.windowWidth, layout.pageWidth + " > " + layout.windowWidth);
  const drawing = await phone.evaluate(() => ({
    canvas: document.querySelector("#drawing .canvas").getBoundingClientRect().width,
    room: document.getElementById("drawing").clientWidth,
  }));
  assert.ok(drawing.canvas <= drawing.room, JSON.stringify(drawing));
  const transport = allPanels(example).find((panel) => panel.name === "Transport");
  await (await phone.evaluateHandle(() => [...document.querySelectorAll("#tree .node")].find(
      (node) => node.textContent === "Transport"))).click();
  await waitForTitle("Panel Transport", phone);
  assert.deepEqual(await drawnBoxes(phone), expectedBoxes(transport.children));
  const detailsTop = () => phone.evaluate(() =>
    document.querySelector(".details-pane").getBoundingClientRect().top);
  // The panel's second button: its first is shown when the panel opens.
  await phone.evaluate(() => window.scrollTo(0, 0));
  assert.ok(await detailsTop() > 667, "the details start below the window");
  await chooseDrawnButton(phone, "Stop");
  const top = await detailsTop();
  assert.ok(Math.round(top) >= 0 && top < 667, "the details' top at " + top);
  await phone.screenshot({path: path.join(out, "page_phone.png")});
  await phone.close();
});

// From the page's start, Tab reaches the skip link first; from the tree, a
// panel chosen takes the focus, and the next Tab is its first button.
test("from the keyboard: a skip link, and a chosen panel takes the focus", async () => {
  const keys = await pageWithExample({width: 1400, height: 1000});
  const focused = () => keys.evaluate(() => {
    const active = document.activeElement;
    const buttons = [...document.querySelectorAll("#drawing .box.button")];
    return {id: active.id, canvas: active.classList.contains("canvas"),
            button: buttons.indexOf(active), text: active.textContent};
  });
  await keys.keyboard.press("Tab");
  assert.deepEqual(await focused(), {id: "skip-to-panel", canvas: false, button: -1,
                                     text: "Skip to the panel"});
  await keys.keyboard.press("Enter");
  assert.equal((await focused()).canvas, true);
  await keys.keyboard.press("Tab");
  assert.equal((await focused()).button, 0);
  await keys.evaluate(() => [...document.querySelectorAll("#tree .node")].find(
      (node) => node.textContent === "Menu").focus());
  await keys.keyboard.press("Enter");
  await waitForTitle("Panel Menu", keys);
  await keys.waitForFunction(() => document.activeElement.classList.contains("canvas"),
                             {timeout: kWaitMs});
  await keys.keyboard.press("Tab");
  assert.equal((await focused()).button, 0, "one Tab from the tree to the panel's first button");
  await keys.close();
});

test("every panel of the screens files is painted as the rules paint it, grey and colour",
     async () => {
  fontData = require(path.join(path.resolve(given.site), "bitmap_fonts.js"));
  for (const [name, picture] of [["screens.ccf", "screen_colour.png"],
                                 ["screens_grey.ccf", "screen_grey.png"]]) {
    const listing = nativeJson(given.inputs, name);
    await openFile(page, path.join(given.inputs, name), "input");
    const panels = allPanels(listing);
    const nodes = await page.$$("#tree .node[data-kind=panel]");
    assert.equal(nodes.length, panels.length, name);
    for (let i = 0; i < panels.length; ++i) {
      await openNode(nodes[i]);
      if (i === 0) {
        const screen = await page.$("#drawing .canvas");
        await screen.screenshot({path: path.join(out, picture)});
      }
      const expected = paintReference(listing, panels[i], fontData);
      assert.equal(await screenDifference(expected), null, name + ", panel " + panels[i].name);
    }
    // Chosen, a button shows its selected state: each button of the first
    // panel in turn.
    await openNode(nodes[0]);
    const buttons = buttonsOf(panels[0].children);
    assert.ok(buttons.length >= 2, name);
    const boxes = await page.$$("#drawing .box.button");
    for (let i = 0; i < buttons.length; ++i) {
      await boxes[i].click();
      await page.waitForFunction((index) => document.querySelectorAll("#drawing .box.button")[index]
          .classList.contains("chosen"), {timeout: kWaitMs}, i);
      const expected = paintReference(listing, panels[0], fontData, buttons[i]);
      assert.equal(await screenDifference(expected), null,
                   name + ", button " + buttons[i].name + " pressed");
    }
  }
});

// The address of the panel shown, and the panel's title.
function shownPanel() {
  return page.evaluate(() => ({hash: location.hash,
                               title: document.getElementById("view-title").textContent}));
}

// The width and height of a PNG file.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test("a jump is a link to its panel, the address names the panel and Back goes back",
     async () => {
  const listing = nativeJson(given.inputs, "screens.ccf");
  await openFile(page, path.join(given.inputs, "screens.ccf"), "input");
  const home = listing.lists[0].devices[0];
  const welcome = home.panels[0];
  await openNode((await page.$$("#tree .node[data-kind=panel]"))[0]);
  assert.deepEqual(await shownPanel(), {hash: "#d" + home.address + "/p" + welcome.address,
                                        title: "Panel " + welcome.name});
  // The first button that jumps to a panel of the file.
  const jumping = buttonsOf(welcome.children).find((button) => button.actions.some(
      (action) => action.meaning && action.meaning.panel && action.meaning.panel.in_file));
  const jump = jumping.actions.find((action) => action.meaning && action.meaning.panel).meaning;
  await followLink(jumping.name);
  await waitForTitle("Panel " + jump.panel.name);
  assert.equal((await shownPanel()).hash, "#d" + jump.device.address + "/p" + jump.panel.address);
  await page.goBack();
  await waitForTitle("Panel " + welcome.name);
  // Hidden panels are marked in the tree.
  const hidden = allPanels(listing).filter((panel) => panel.hidden).map((panel) => panel.name);
  assert.ok(hidden.length > 0);
  assert.deepEqual(await page.$$eval("#tree .node[data-kind=panel]", (nodes) => nodes.filter(
      (node) => node.querySelector(".hidden-mark")).map((node) => node.querySelector(".name")
      .textContent)), hidden);
  // The screen as PNG, at 1x and 2x.
  for (const [scale, suffix] of [[1, ""], [2, " @2x"]]) {
    await page.click(".pictures button[aria-label=\"PNG at " + scale + "\u00D7\"]");
    const bytes = await downloaded("screens - " + welcome.name + suffix + ".png");
    assert.deepEqual(pngSize(bytes), [listing.header.screen_width * scale,
                                      listing.header.screen_height * scale]);
  }
});

test("the code sheet shows every device with its codes, one a printed page", async () => {
  const listing = nativeJson(given.inputs, "screens.ccf");
  await page.click("#code-sheet-open");
  await page.waitForSelector("#code-sheet:not([hidden]) .sheet-device", {timeout: kWaitMs});
  const sheet = await page.evaluate(() => ({
    devices: [...document.querySelectorAll("#code-sheet .sheet-device h3")].map(
        (heading) => heading.textContent),
    pronto: [...document.querySelectorAll("#code-sheet .pronto-cell")].map(
        (cell) => cell.textContent),
    protocols: [...document.querySelectorAll("#code-sheet .pronto-cell")].map(
        (cell) => [cell.textContent, cell.parentElement.children[3].textContent]),
  }));
  const devices = listing.lists.flatMap((list) => list.devices.map(
      (device) => list.name + ": " + nameOr(device.name)));
  assert.deepEqual(sheet.devices, devices);
  const codes = new Set();
  const bestProtocols = new Map();
  (function walk(node) {
    if (node && typeof node === "object") {
      if (node.ir_code) {
        codes.add(node.ir_code.pronto);
        const best = node.ir_code.decodes[node.ir_code.best];
        bestProtocols.set(node.ir_code.pronto, best ? best.protocol : "\u2013");
      }
      for (const value of Object.values(node)) walk(value);
    }
  })(listing.lists);
  assert.deepEqual(new Set(sheet.pronto), codes);
  // Each code under the protocol of its best decode, the one the exports go by.
  for (const [pronto, protocol] of sheet.protocols) assert.equal(protocol, bestProtocols.get(pronto));
  await page.emulateMediaType("print");
  const printed = await page.evaluate(() => ({
    breaks: getComputedStyle(document.querySelector(".sheet-device")).breakAfter,
    tree: getComputedStyle(document.querySelector(".workspace")).display}));
  await page.emulateMediaType(null);
  assert.deepEqual(printed, {breaks: "page", tree: "none"});
  await page.click("#code-sheet-close");
});

// The tree's button of the panel shown.
function currentNode() {
  return page.evaluate(() => {
    const node = document.querySelector("#tree .node[aria-current]");
    return node && node.querySelector(".name").textContent;
  });
}

async function waitForTitle(title, onPage = page) {
  await onPage.waitForFunction((text) => document.getElementById("view-title").textContent ===
                               text, {timeout: kWaitMs}, title);
}

async function waitForStatus(text) {
  await page.waitForFunction((status) => document.getElementById("status-text").textContent ===
                             status, {timeout: kWaitMs}, text);
}

// Chooses the drawn button of the name and follows the link among its
// actions.
async function followLink(name) {
  await chooseDrawnButton(page, name);
  await page.click("#details .other-action button.link");
}

// A device of more panels, after more devices, than the tree shows at once:
// links and addresses reach those past its first steps, references with bit 31 set (a flag) find
// their records, and a target that no device's chain holds is reported.
test("links and addresses open panels past the tree's first step and flagged references",
     async () => {
  const listing = nativeJson(given.inputs, "many_panels.ccf");
  await openFile(page, path.join(given.inputs, "many_panels.ccf"), "input");
  const devices = listing.lists.flatMap((list) => list.devices);
  const many = devices.find((device) => device.name === "Many");
  const panelNamed = (name) => many.panels.find((panel) => panel.name === name);
  const hashOf = (panel) => "#d" + many.address + "/p" + panel.address;
  const linksShown = async () => {
    await waitForTitle("Panel Links");
    await page.waitForFunction(() => document.querySelector("#details h3").textContent ===
                               "Button Last", {timeout: kWaitMs});
  };
  await openPanel("Links");
  await linksShown();
  // The link's button, the panel it opens, the button it chooses.
  for (const [link, panelName, chosen] of [["Last", "Panel 320", null],
                                           ["Flagged", "Panel 5", null],
                                           ["Alias", "Panel 320", "Target"]]) {
    await followLink(link);
    await waitForTitle("Panel " + panelName);
    assert.equal((await shownPanel()).hash, hashOf(panelNamed(panelName)), link);
    assert.equal(await currentNode(), panelName, link);
    if (chosen) {
      await page.waitForFunction((name) => document.activeElement.textContent === name &&
                                 document.activeElement.classList.contains("chosen"),
                                 {timeout: kWaitMs}, chosen);
    }
    await page.goBack();
    await linksShown();
  }
  await followLink("Stray");
  await waitForStatus("Panel \u201CStray\u201D of device \u201CMany\u201D is not among the " +
                      "file's panels.");
  assert.equal(await currentNode(), "Links");
  // An address typed in: a panel past the first step, and one that names a
  // record of the file that is no device's panel.
  await page.evaluate((hash) => (location.hash = hash), hashOf(panelNamed("Panel 310")));
  await waitForTitle("Panel Panel 310");
  assert.equal(await currentNode(), "Panel 310");
  const stray = devices.find((device) => device.name === "Links").panels[0].children
      .find((child) => child.name === "Stray").actions[0].meaning.panel;
  const nowhere = "#d" + many.address + "/p" + stray.address;
  await page.evaluate((hash) => (location.hash = hash), nowhere);
  await waitForStatus("The address " + nowhere + " names no panel of this file.");
  assert.equal(await currentNode(), "Panel 310");
});

// A list whose error is shown before its devices, of more devices than the
// tree shows at once: a link and an address reach a device past the first
// step.
test("links and addresses reach devices past the first step of a list with errors", async () => {
  const listing = nativeJson(given.inputs, "looping_devices.ccf");
  await openFile(page, path.join(given.inputs, "looping_devices.ccf"), "input");
  const list = listing.lists.find((candidate) => candidate.devices.length > 0);
  const far = list.devices.find((device) => device.name === "Far");
  const hash = "#d" + far.address + "/p" + far.panels[0].address;
  const farShown = () => page.$("#tree details.device[data-address=\"" + far.address + "\"]");
  assert.deepEqual(await page.$$eval("#tree > details.list > ul.errors > li",
                                     (items) => items.map((item) => item.textContent)),
                   list.errors);
  assert.ok(list.errors.length > 0);
  assert.equal(await farShown(), null, "the device is past the first step");
  await openPanel("Links");
  await followLink("Far");
  await waitForTitle("Panel Far");
  assert.equal((await shownPanel()).hash, hash);
  assert.equal(await currentNode(), "Far");
  // The same file opened again shows the first step only; the address
  // reaches the device past it too.
  await openFile(page, path.join(given.inputs, "looping_devices.ccf"), "input");
  await waitForTitle("Panel Links");
  assert.equal(await farShown(), null);
  await page.evaluate((address) => (location.hash = address), hash);
  await waitForTitle("Panel Far");
  assert.equal(await currentNode(), "Far");
});
