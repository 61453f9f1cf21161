// The page in headless Chromium (Debian's), driven by puppeteer-core: the
// bundled example dropped on it shows its tree and its panels drawn at the
// file's positions, a button's decodes, downloads equal to the native
// program's outputs, pasted codes decoded as --decode does; damaged files
// show every error where it occurs; a slow file can be cancelled; the page
// stays within its panes at 200 % zoom and with very long names, and asks
// for nothing after it has loaded. Screenshots and the times from the drop
// to the drawn panel go to the output folder and the log.
//
//   node page_test.js --site BUILD-WEB/web --native BUILD/cfgshow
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
try {
  puppeteer = require("puppeteer-core");
} catch (error) {
  puppeteer = null;
}
if (!puppeteer || !kChromium) {
  const missing = !puppeteer ? "puppeteer-core (npm ci in tests/web)" : "chromium";
  console.log("skipped: no " + missing);
  process.exit(process.env.CFGSHOW_REQUIRE_BROWSER ? 1 : 77);
}

const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");

const kSiteFiles = ["index.html", "page.css", "page.js", "worker.js", "cfgshow_core.js",
                    "cfgshow_core.wasm"];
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
    if (!kSiteFiles.includes(name)) {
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

// Opens a file by dropping it on the drop zone, or through the file input;
// returns the page's time from the drop to the drawn panel.
async function openFile(onPage, file, how, name = path.basename(file)) {
  const before = await onPage.evaluate(() => window.cfgshowTimings.length);
  if (how === "drop") {
    const base64 = fs.readFileSync(file).toString("base64");
    await onPage.evaluate((bytes64, fileName) => {
      const bytes = Uint8Array.from(atob(bytes64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], fileName));
      const zone = document.getElementById("drop-zone");
      zone.dispatchEvent(new DragEvent("dragover", {dataTransfer: transfer, bubbles: true}));
      zone.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true}));
    }, base64, name);
  } else {
    const input = await onPage.$("#file-input");
    await input.uploadFile(file);
  }
  await onPage.waitForFunction((count) => window.cfgshowTimings.length > count,
                               {timeout: kWaitMs}, before);
  return onPage.evaluate(() => window.cfgshowTimings[window.cfgshowTimings.length - 1].ms);
}

function nativeJson(folder, fileName) {
  const run = support.runNative(given.native, folder, ["-f", "json", "-o", "-", fileName]);
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout.toString("utf8"));
}

const labelOr = (label, missing) => (label === null || label === undefined ? missing : label);
const keyText = (key) =>
  (key.label !== undefined ? key.key + ": " + labelOr(key.label, "(no label)") : key.key);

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
function drawnBoxes() {
  return page.evaluate(() => {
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

test("the page, its scripts and its module fit in 1 MiB", () => {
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
  const tree = await page.evaluate(() => [...document.querySelectorAll("#tree > details.list")]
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
  assert.deepEqual(tree, example.lists.map((list) => ({
    name: list.name + " (" + list.devices.length + (list.devices.length === 1 ? " device)"
                                                                              : " devices)"),
    devices: list.devices.map((device) => ({
      name: labelOr(device.name, "(no name)"), keys: device.hard_keys.map(keyText),
      panels: device.panels.map((panel) => labelOr(panel.name, "(no name)")),
    })),
  })));
});

test("every panel of the example is drawn at the file's positions and sizes", async () => {
  const first = allPanels(example)[0];
  assert.deepEqual(await drawnBoxes(), expectedBoxes(first.children), "the first panel");
  const canvas = await page.$("#drawing .canvas");
  await canvas.screenshot({path: path.join(out, "example_first_panel.png")});
  await page.screenshot({path: path.join(out, "page_example.png"), fullPage: true});
  let nested = 0;
  for (const panel of allPanels(example)) {
    await clickNode("panel", panel.name);
    await page.waitForFunction((title) => document.getElementById("view-title").textContent ===
                                          title, {timeout: kWaitMs}, "Panel " + panel.name);
    const boxes = expectedBoxes(panel.children);
    nested += boxes.filter((box) => box.type === "frame").length;
    assert.deepEqual(await drawnBoxes(), boxes, "panel " + panel.name);
  }
  assert.ok(nested >= 2, "frames drawn: " + nested);
});

test("a button chosen with the keyboard shows its decodes, carrier and Pronto hex", async () => {
  const main = allPanels(example).find((panel) => panel.name === "Main");
  await clickNode("panel", "Main");
  await page.waitForFunction(() => document.getElementById("view-title").textContent ===
                                   "Panel Main", {timeout: kWaitMs});
  const button = main.children.find((child) => child.name === "Power Toggle");
  const code = button.actions.find((action) => action.ir_code).ir_code;
  await page.evaluate(() => [...document.querySelectorAll(".box.button")].find(
      (box) => box.textContent === "Power Toggle").focus());
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector("#details h3").textContent ===
                                   "Button Power Toggle", {timeout: kWaitMs});
  const shown = await page.evaluate(() => ({
    rows: [...document.querySelectorAll("#details table.decodes tbody tr")].map(
        (row) => [...row.cells].map((cell) => cell.textContent)),
    pronto: document.querySelector("#details .pronto").textContent,
    text: document.getElementById("details").textContent,
  }));
  const number = (value) => (value === null ? "\u2013" : String(value));
  assert.deepEqual(shown.rows, code.decodes.map((decode) => [
    decode.protocol, number(decode.device), number(decode.subdevice), number(decode.function),
    decode.efc.length ? decode.efc.join(" ") : "\u2013"]));
  assert.ok(code.decodes.length > 0);
  assert.equal(shown.pronto, code.pronto);
  assert.ok(shown.text.includes("Carrier: " + (code.carrier_hz / 1000).toFixed(1) + " kHz"),
            shown.text);
  await page.screenshot({path: path.join(out, "page_example_main.png")});
  await page.click("#details .copy");
  await page.waitForFunction(() => document.querySelector("#details .copy").textContent ===
                                   "Copied", {timeout: kWaitMs});
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code.pronto);
});

test("the tree moves with the arrow keys and opens a panel with Space", async () => {
  await page.evaluate(() => [...document.querySelectorAll("#tree .node")].find(
      (node) => node.textContent === "Main").focus());
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Menu");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => document.getElementById("view-title").textContent ===
                                   "Panel Menu", {timeout: kWaitMs});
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
                    ["broadlink", "remote.broadlink.json"]];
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

test("pasted Pronto hex decodes as --decode decodes it", async () => {
  const codes = [...new Set(allPanels(example).flatMap((panel) => expectedCodes(panel.children)))];
  const text = codes.join("\n") + "\n0000 zz\n";
  await page.$eval("#codes", (area, value) => (area.value = value), text);
  await page.click("#decode");
  await page.waitForSelector("#decoded pre.decode-text", {timeout: kWaitMs});
  const native = support.runNative(given.native, nativeFolder, ["--decode"], text);
  const shown = await page.evaluate(() => ({
    text: document.querySelector("#decoded pre.decode-text").textContent,
    errors: [...document.querySelectorAll("#decoded ul.errors li")].map((i) => i.textContent),
    codes: document.querySelectorAll("#decoded .decoded-code").length,
  }));
  assert.equal(shown.text, native.stdout.toString("latin1"));
  assert.deepEqual(shown.errors, support.nativeNotes(native.stderr));
  assert.equal(shown.codes, codes.length);
});

function expectedCodes(children) {
  return children.flatMap((child) => {
    if (child.type === "frame") return expectedCodes(child.children);
    if (child.type !== "button") return [];
    return child.actions.filter((a) => a.ir_code).map((a) => a.ir_code.pronto);
  });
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
        .concat(listing.errors));
    assert.deepEqual(tree.lists, listing.lists.map((list) => list.errors));
    assert.deepEqual(tree.devices, listing.lists.flatMap((list) => list.devices.map(
        (device) => device.errors)));
    let shownInNodes = 0;
    const nodes = listing.lists.flatMap((list) => list.devices.flatMap((device) =>
      device.hard_keys.map((key) => ["key", keyText(key), key])
          .concat(device.panels.map((panel) => ["panel", labelOr(panel.name, "(no name)"),
                                                panel]))));
    const buttons = await page.$$("#tree .node");
    assert.equal(buttons.length, nodes.length);
    for (let i = 0; i < nodes.length; ++i) {
      const [kind, name, node] = nodes[i];
      const expected = errorsWithin(node);
      if (expected.length === 0) continue;
      const badge = await buttons[i].$eval(".badge", (b) => b.textContent);
      assert.equal(badge, expected.length + (expected.length === 1 ? " error" : " errors"));
      await buttons[i].click();
      await page.waitForFunction((title) => document.getElementById("view-title").textContent ===
          title, {timeout: kWaitMs}, (kind === "key" ? "Hard key " + node.key : "Panel " + name));
      const shown = await page.$$eval("#view-errors .error", (items) =>
        items.map((item) => item.textContent).sort());
      assert.deepEqual(shown, expected, kind + " " + name);
      shownInNodes += shown.length;
    }
    const all = errorsWithin(listing).length;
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
  await page.waitForFunction(() => document.getElementById("status-text").textContent ===
                                   "Cancelled: the file was not listed.", {timeout: kWaitMs});
  assert.equal(await page.$$eval("#tree .node", (nodes) => nodes.length), 0);
  // A download cancelled: the file stays open, listed again by a new worker.
  await openFile(page, slow, "drop");
  await page.click(".download-buttons button[data-format=text]");
  await cancelWhenShown();
  await page.waitForFunction(() => document.getElementById("status-text").textContent ===
                                   "Cancelled.", {timeout: kWaitMs});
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
    assert.match(shown.status, /^Listed /, name);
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
  assert.match(shown.status, /^Listed /);
  assert.match(shown.fileErrors, /The listing stopped early: listing too long\./);
  assert.ok(shown.boxes > 0 && shown.boxes <= 2000, JSON.stringify(shown));
  await openFile(page, given.example, "drop", "remote.ccf");
  assert.deepEqual(await drawnBoxes(), expectedBoxes(allPanels(example)[0].children));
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
  assert.deepEqual([...served].sort(), [...kSiteFiles].sort(), "each file once");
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

