// The page: opens a .ccf file, shows the tree of its lists, devices, hard
// keys and panels, draws the chosen panel, shows a button's actions and
// codes, offers the command line's outputs as downloads and decodes pasted
// Pronto hex. Every listing, decode and export comes from the C++ core in the
// worker (worker.js); this script only shows what the core wrote.
"use strict";

// Screen points are drawn this many CSS pixels wide where the pane has the
// room, by fewer whole pixels where it has not, and scaled down below one
// pixel a point only where the screen's width would not fit otherwise.
const kDrawingScale = 2;
// The screen of a file whose header names none.
const kScreenPoints = {width: 240, height: 220};
// The scales of a panel's PNG downloads.
const kPictureScales = [1, 2];
// A run that takes longer than this shows its Cancel button.
const kBusyShownAfterMs = 150;
// A chosen button's Details are scrolled into view unless this much of
// their pane shows in the window.
const kDetailsShownPx = 120;

const $ = (id) => document.getElementById(id);

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (name === "className") node.className = value;
    else if (name === "text") node.textContent = value;
    else if (name.startsWith("on")) node.addEventListener(name.slice(2), value);
    else node.setAttribute(name, value === true ? "" : value);
  }
  for (const child of children.flat()) {
    if (child !== null && child !== undefined && child !== false) {
      node.append(child instanceof Node ? child : String(child));
    }
  }
  return node;
}

// Replaces the target's children with those given, leaving out the empty.
function fill(target, ...children) {
  target.replaceChildren(...children.flat().filter(
      (child) => child !== null && child !== undefined && child !== false && child !== ""));
}

function hex8(value) {
  return value.toString(16).toUpperCase().padStart(8, "0");
}

function labelText(label, missing = "(no label)") {
  return label === null || label === undefined ? missing : label;
}

// A name in the tree or a title: an empty one is shown as a missing one.
function nameText(name, missing = "(no name)") {
  return name === "" ? missing : labelText(name, missing);
}

function plural(count, one, many = one + "s") {
  return count + " " + (count === 1 ? one : many);
}

// ---- The worker ----------------------------------------------------------

const core = {
  module: null,
  workerUrl: null,
  worker: null,
  nextId: 1,
  pending: new Map(),  // id -> {resolve, reject, type}
  busyTimer: 0,
};

async function loadCore() {
  const [glue, workerScript, wasm] = await Promise.all([
    fetch("cfgshow_core.js").then((r) => checked(r).text()),
    fetch("worker.js").then((r) => checked(r).text()),
    fetch("cfgshow_core.wasm").then((r) => checked(r).arrayBuffer()),
  ]);
  core.module = await WebAssembly.compile(wasm);
  core.workerUrl = URL.createObjectURL(
      new Blob([glue, "\n", workerScript], {type: "text/javascript"}));
  await startWorker();
}

function checked(response) {
  if (!response.ok) throw new Error(response.url + ": " + response.status);
  return response;
}

function startWorker() {
  core.worker = new Worker(core.workerUrl);
  core.worker.onmessage = (event) => settle(event.data);
  core.worker.onerror = (event) => {
    event.preventDefault();
    failAll(new Error(event.message || "the worker stopped"));
  };
  return send("start", {module: core.module});
}

function send(type, payload = {}, transfer = []) {
  const id = core.nextId++;
  return new Promise((resolve, reject) => {
    core.pending.set(id, {resolve, reject, type});
    core.worker.postMessage({id, type, ...payload}, transfer);
    updateBusy();
  });
}

function settle(reply) {
  const waiting = core.pending.get(reply.id);
  if (!waiting) return;
  core.pending.delete(reply.id);
  if (reply.failure !== undefined) waiting.reject(new Error(reply.failure));
  else waiting.resolve(reply);
  updateBusy();
}

function failAll(error) {
  for (const waiting of core.pending.values()) waiting.reject(error);
  core.pending.clear();
  updateBusy();
}

function updateBusy() {
  clearTimeout(core.busyTimer);
  if (core.pending.size === 0) {
    $("cancel").hidden = true;
    return;
  }
  core.busyTimer = setTimeout(() => {
    if (core.pending.size > 0) $("cancel").hidden = false;
  }, kBusyShownAfterMs);
}

class Cancelled extends Error {}

function restartWorker(reason) {
  core.worker.terminate();
  failAll(reason);
  return startWorker();
}

// Ends whatever the worker is doing. A file that was shown stays shown: the
// new worker lists it again, quietly, so that its panels and downloads work.
async function cancelWork() {
  const wasOpening = [...core.pending.values()].some((waiting) => waiting.type === "open");
  await restartWorker(new Cancelled("cancelled"));
  if (state.bytes && !wasOpening && state.outline) {
    setStatus("Cancelled. Listing the file again for its panels and downloads…");
    try {
      await send("open", {name: state.name, bytes: state.bytes.slice().buffer});
      // The drawn buttons' ids were the old worker's.
      if (state.selectedNode) await selectNode(state.selectedNode);
      setStatus("Cancelled.");
    } catch (error) {
      closeFile(error instanceof Cancelled ? "Cancelled: the file is closed." : error.message);
    }
  } else if (wasOpening) {
    closeFile("Cancelled: the file was not listed.");
  }
}

// ---- Opening a file ------------------------------------------------------

const state = {
  opening: null,       // the File last dropped or chosen
  name: null,
  bytes: null,
  outline: null,
  selectedNode: null,  // the tree button of the panel or hard key shown
  panel: null,         // the panel shown, as the worker gave it: painted again when pressed
  pressed: null,       // the index of its button shown pressed
  timings: [],         // {name, bytes, ms}: from the drop to the drawn panel
};
window.cfgshowTimings = state.timings;

// The status line; a warning is shown as one.
function setStatus(text, warning = false) {
  $("status-text").textContent = text;
  $("status-text").classList.toggle("warning", warning);
}

function formatBytes(count) {
  if (count < 1024) return plural(count, "byte");
  const kib = count / 1024;
  return (kib < 1024 ? kib.toFixed(1) + " KiB" : (kib / 1024).toFixed(2) + " MiB") +
      " (" + count.toLocaleString("en-US") + " bytes)";
}

const kLayoutNames = {grey: "grey", colour: "colour", marantz: "Marantz"};

// Opens a file dropped or chosen; dropNote says what else was dropped with
// it.
async function openFile(file, startedAt, dropNote = "") {
  // A file still being listed gives way to the new one.
  if ([...core.pending.values()].some((waiting) => waiting.type === "open")) {
    await restartWorker(new Cancelled("another file"));
  }
  state.opening = file;
  state.name = file.name;
  state.outline = null;
  $("file-name").textContent = file.name;
  $("file-name").title = file.name;
  $("file-size").textContent = formatBytes(file.size);
  $("file-layout").textContent = "…";
  setDownloadsEnabled(false);
  fill($("download-notes"));
  setStatus("Listing " + file.name + "…");
  let outline;
  try {
    state.bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    if (state.opening === file) {
      closeFile("Cannot read " + file.name + ": a folder cannot be opened, and the browser did " +
                "not give this file's bytes.");
    }
    return;
  }
  try {
    ({outline} = await send("open", {name: file.name, bytes: state.bytes.slice().buffer}));
  } catch (error) {
    if (error instanceof Cancelled || state.opening !== file) return;
    // The module stops for good when its memory runs out: a new worker
    // starts with a new one.
    await restartWorker(new Cancelled("restarted"));
    closeFile("Cannot list " + file.name + (/^Aborted/.test(error.message)
        ? ": its listing is too large for the browser (the command line lists it)."
        : ": " + error.message));
    return;
  }
  if (state.opening !== file) return;
  state.outline = outline;
  const layout = outline.file.layout;
  $("file-layout").textContent = kLayoutNames[layout.devices] +
      (layout.frames !== layout.devices ? " (frames: " + kLayoutNames[layout.frames] + ")" : "");
  showFileErrors(outline);
  renderTree(outline);
  setDownloadsEnabled(true);
  const first = document.querySelector("#tree .node[data-kind=panel]") ||
      document.querySelector("#tree .node[data-node-id]");
  // Addresses of the file before name none of this one's.
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
  if (first) await selectNode(first);
  else clearView("This file has no panels and no hard keys.");
  // Until the drawn panel is on the screen.
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const ms = performance.now() - startedAt;
  state.timings.push({name: file.name, bytes: file.size, ms});
  // What is wrong with the file is said in place of "Listed".
  const name = file.name + (dropNote ? " (" + dropNote + ")" : "");
  if (outline.findings.length) setStatus(name + ": " + outline.findings.join("; ") + ".", true);
  else setStatus("Listed " + name + " in " + Math.round(ms) + " ms.");
}

function closeFile(message) {
  state.bytes = null;
  state.outline = null;
  state.selectedNode = null;
  $("file-layout").textContent = "–";
  fill($("tree"), element("p", {className: "placeholder", text: "No file listed."}));
  $("file-errors").hidden = true;
  clearView("");
  setDownloadsEnabled(false);
  setStatus(message);
}

function showFileErrors(outline) {
  const box = $("file-errors");
  const items = outline.errors.map((error) => element("li", {className: "error", text: error}));
  if (outline.stopped) {
    items.unshift(element("li", {className: "error",
                                 text: "The listing stopped early: " + outline.stopped + "."}));
  }
  fill(box, element("h2", {text: "Errors in the file as a whole"}), element("ul", {}, items));
  box.hidden = items.length === 0;
}

// ---- The tree ------------------------------------------------------------

// Items of the tree shown at a time: a crafted file can have tens of
// thousands of devices or panels; the rest come a step at a time.
const kTreeStep = 300;

function errorList(errors) {
  if (!errors || errors.length === 0) return null;
  return element("ul", {className: "errors"},
                 errors.map((error) => element("li", {className: "error", text: error})));
}

function errorBadge(count) {
  return count > 0 ? element("span", {className: "badge", text: plural(count, "error")}) : null;
}

function keyText(key) {
  return key.label !== undefined ? key.key + ": " + nameText(key.label, "(no label)") : key.key;
}

function nodeButton(kind, node) {
  const text = kind === "key" ? keyText(node) : nameText(node.name);
  const title = kind === "key" ? "hard key " + text
      : (node.hidden ? "hidden panel " : "panel ") + text + " at " + hex8(node.address);
  return element("button", {
    type: "button", className: "node", "data-kind": kind, "data-node-id": node.nodeId, title,
    "data-address": kind === "panel" ? node.address : undefined,
    onclick: (event) => selectNode(event.currentTarget, true),
  }, element("span", {className: "name", text}),
     node.hidden ? element("span", {className: "hidden-mark", text: "hidden"}) : null,
     errorBadge(node.errorCount));
}

// The first kTreeStep items into the list, then a button for the next step.
function appendInSteps(list, items, render, noun, from = 0) {
  const to = Math.min(items.length, from + kTreeStep);
  for (let i = from; i < to; ++i) list.append(element("li", {}, render(items[i])));
  if (to === items.length) return;
  const more = element("li", {}, element("button", {
    type: "button", className: "node more",
    text: "Show " + Math.min(kTreeStep, items.length - to) + " more of the " +
          (items.length - to) + " " + noun + " not shown",
    onclick: () => {
      more.remove();
      appendInSteps(list, items, render, noun, to);
    },
  }));
  list.append(more);
}

// A device with its hard keys and panels, each kind under its heading; those
// of a device that the outline left out are asked for when it is opened.
function deviceItem(device) {
  const name = nameText(device.name);
  const groups = element("div", {});
  const show = (nodes) => {
    for (const [kind, heading] of [["key", "Hard keys"], ["panel", "Panels"]]) {
      const ofKind = nodes.filter((node) => node.kind === kind);
      if (ofKind.length === 0) continue;
      const list = element("ul", {});
      appendInSteps(list, ofKind, (node) => nodeButton(kind, node), heading.toLowerCase());
      groups.append(element("div", {className: "group", text: heading}), list);
    }
  };
  const item = element("details", {open: device.nodes !== null, className: "device",
                                   "data-device-id": device.deviceId,
                                   "data-address": device.address},
      element("summary", {title: name + " at " + hex8(device.address)},
              element("span", {className: "name", text: name}),
              errorBadge(device.errorCount)),
      errorList(device.errors),
      groups);
  if (device.nodes !== null) {
    show(device.nodes);
  } else if (device.nodeCount) {
    item.addEventListener("toggle", async function fetchOnce() {
      if (!item.open) return;
      item.removeEventListener("toggle", fetchOnce);
      const reply = await ask("device", {deviceId: device.deviceId});
      if (reply) {
        show(reply.nodes);
      } else {
        item.open = false;
        item.addEventListener("toggle", fetchOnce);
      }
    });
  }
  return item;
}

function renderTree(outline) {
  const lists = outline.lists.map((list) => {
    const devices = element("ul", {});
    appendInSteps(devices, list.devices, deviceItem, "devices");
    return element("details", {open: true, className: "list"},
        element("summary", {},
                element("span", {className: "name",
                                 text: list.name + " (" + plural(list.devices.length, "device") +
                                       ")"}),
                errorBadge(list.errors.length)),
        errorList(list.errors),
        list.devices.length ? devices : null);
  });
  fill($("tree"), lists);
}

// Up and Down move between the tree's summaries and buttons as shown; Home
// and End go to the first and the last.
function onTreeKey(event) {
  if (!["ArrowUp", "ArrowDown", "Home", "End"].includes(event.key)) return;
  const items = [...$("tree").querySelectorAll("summary, .node")].filter(
      (item) => item.offsetParent !== null);
  const at = items.indexOf(document.activeElement);
  if (at < 0) return;
  const next = {ArrowUp: at - 1, ArrowDown: at + 1, Home: 0, End: items.length - 1}[event.key];
  if (next >= 0 && next < items.length) {
    items[next].focus();
    event.preventDefault();
  }
}

// ---- The panel drawn and the details ------------------------------------

function clearView(message) {
  $("view-title").textContent = "Panel";
  fill($("drawing"), message ? element("p", {className: "placeholder", text: message}) : null);
  fill($("view-errors"));
  fill($("other-children"));
  showDetailsPlaceholder("Choose a button or a hard key to see its actions and codes.");
}

function showDetailsPlaceholder(text) {
  fill($("details"), element("p", {className: "placeholder", text}));
}

async function ask(type, payload) {
  try {
    return await send(type, payload);
  } catch (error) {
    if (!(error instanceof Cancelled)) setStatus(error.message);
    return null;
  }
}

// Shows a panel or hard key of the tree; one that the user chose takes the
// focus to its panel, so that the next Tab reaches the panel's first button
// (a hard key's to its details).
async function selectNode(button, chosenByUser = false, remembered = chosenByUser) {
  if (state.selectedNode) state.selectedNode.removeAttribute("aria-current");
  state.selectedNode = button;
  button.setAttribute("aria-current", "true");
  const reply = await ask("node", {nodeId: Number(button.dataset.nodeId)});
  if (!reply || state.selectedNode !== button) return;
  if (reply.node.kind === "panel") {
    if (remembered) rememberPanel(button, reply.node);
    await showPanel(reply.node);
  } else {
    showHardKey(reply.node);
  }
  if (chosenByUser) focusPanel();
}

// ---- The open panel in the address -----------------------------------------
//
// The fragment names the open device and panel by their record addresses
// (names may repeat, be empty or hold "/"): #d3243/p3209. Each panel opened
// is a step of the browser's history, so that Back goes back to the one
// before.

function fragmentOf(deviceAddress, panelAddress) {
  return "#d" + deviceAddress + "/p" + panelAddress;
}

function rememberPanel(button, panel) {
  const device = button.closest("details.device");
  if (!device) return;
  const fragment = fragmentOf(device.dataset.address, panel.address);
  if (location.hash !== fragment) history.pushState(null, "", fragment);
}

// Shows the panel that the fragment names; where it names no panel of the
// file, the status line says so.
async function showFragment() {
  const match = /^#d(\d+)\/p(\d+)$/.exec(location.hash);
  if (!match || !state.outline) return;
  const fragment = location.hash;
  const reply = await ask("locate", {device: Number(match[1]), panel: Number(match[2])});
  if (!reply) return;
  const button = reply.found && await treeNode(reply.found);
  if (!button) {
    setStatus("The address " + fragment + " names no panel of this file.", true);
    return;
  }
  await selectNode(button, false, false);
}

// Shows the further steps of a tree list until found() finds what it looks
// for; null where the list ends first.
function revealInSteps(list, found) {
  for (;;) {
    const item = found();
    if (item) return item;
    const more = list.querySelector(":scope > li > .more");
    if (!more) return null;
    more.click();
  }
}

// The tree's button of a node, its list and device opened (and its nodes
// fetched), the steps of devices and of nodes before it shown.
async function treeNode({nodeId, deviceId}) {
  const listIndex = state.outline.lists.findIndex(
      (list) => list.devices.some((device) => device.deviceId === deviceId));
  const list = $("tree").querySelectorAll(":scope > details.list")[listIndex];
  if (!list) return null;
  list.open = true;
  const device = revealInSteps(list.querySelector(":scope > ul:not(.errors)"), () => list.querySelector(
      "details.device[data-device-id=\"" + deviceId + "\"]"));
  if (!device) return null;
  if (!device.open) {
    device.open = true;
    for (let waited = 0; waited < 200 && !device.querySelector(".node"); ++waited) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }
  const find = () => device.querySelector(".node[data-node-id=\"" + nodeId + "\"]");
  for (const nodes of device.querySelectorAll(".group + ul")) {
    const node = revealInSteps(nodes, find);
    if (node) return node;
  }
  return null;
}

// Follows a jump or an alias: opens the panel (or the panel holding the
// button) that it names, and chooses the button.
async function follow(meaning) {
  const target = meaning.button
      ? {button: meaning.button.address}
      : {device: meaning.device.address, panel: meaning.panel.address};
  const reply = await ask("locate", target);
  if (!reply) return;
  const node = reply.found && await treeNode(reply.found);
  if (!node) {
    setStatus(meaning.button
        ? "Button " + quoted(meaning.button.name) + " is on none of the file's panels."
        : "Panel " + quoted(meaning.panel.name) + " of device " + quoted(meaning.device.name) +
          " is not among the file's panels.", true);
    return;
  }
  await selectNode(node, !meaning.button, true);
  if (meaning.button) {
    const box = $("drawing").querySelector(".box.button[data-address=\"" +
                                           hex8(reply.found.button) + "\"]");
    if (box) {
      await chooseButton(box, true);
      box.focus();
    }
  }
}

function focusPanel() {
  const canvas = $("drawing").querySelector(".canvas");
  (canvas || $("details")).focus();
}

// Says a short sentence to a screen reader; what it is about is shown.
function announce(text) {
  $("announcement").textContent = text;
}

function quoted(label) {
  return label === null || label === undefined ? "(no label)" : "\u201C" + label + "\u201D";
}

// The errors of a panel or key, each naming where it is; inside a panel a
// click on the place chooses its box.
function showErrors(items, count, what, boxes = []) {
  const list = items.map((item) => {
    const box = item.box === null ? null : boxes[item.box];
    return element("li", {},
        box ? element("button", {type: "button", className: "link", text: item.where,
                                 onclick: () => (box.tagName === "BUTTON" ? box.click()
                                                                          : box.focus())})
            : element("span", {text: item.where}),
        ": ", element("span", {className: "error", text: item.error}));
  });
  fill($("view-errors"),
       count ? element("h3", {text: plural(count, "error") + " in this " + what}) : null,
       list.length ? element("ul", {}, list) : null,
       count > items.length ? element("p", {text: "The first " + items.length + " are listed."})
                            : null);
}

async function showPanel(panel) {
  const name = nameText(panel.name);
  $("view-title").textContent = "Panel " + name + (panel.hidden ? " (hidden)" : "");
  $("view-title").title = name + " at " + hex8(panel.address);
  const extent = screenSize();
  const canvas = element("div", {className: "canvas", role: "group", tabindex: "-1",
                                 "aria-label": "Panel " + name + " as drawn on the remote"});
  const screen = element("canvas", {className: "screen", width: extent.width,
                                    height: extent.height, "aria-hidden": "true"});
  canvas.append(screen);
  const boxes = [];
  drawBoxes(panel.boxes, canvas, boxes);
  canvas.dataset.extent = [extent.width, extent.height].join(" ");
  state.panel = panel;
  state.pressed = null;
  paintPanel(screen);
  fill($("drawing"), canvas,
       panel.boxCount > boxes.length
           ? element("p", {text: "The first " + boxes.length + " of " + panel.boxCount +
                                 " frames and buttons are drawn."}) : null,
       pictureButtons(name));
  placeBoxes(canvas, drawingScale());
  showErrors(panel.errors, panel.errorCount, "panel", boxes);
  fill($("other-children"),
       panel.otherCount ? element("h3", {text: "Other entries, not drawn"}) : null,
       panel.others.length ? element("ul", {}, panel.others.map((child) =>
           element("li", {text: "kind " + child.kind + " at " + hex8(child.address) +
                                ", values " + child.values.join(", ")}))) : null,
       panel.otherCount > panel.others.length
           ? element("p", {text: "The first " + panel.others.length + " of " + panel.otherCount +
                                 " are listed."}) : null);
  const firstButton = canvas.querySelector(".box.button");
  if (firstButton) await chooseButton(firstButton);
  else showDetailsPlaceholder("This panel has no buttons.");
}

// The screen of the file's model.
function screenSize() {
  const screen = state.outline && state.outline.screen;
  return screen && screen.width > 0 && screen.height > 0 ? {...screen} : {...kScreenPoints};
}

// Paints the open panel onto its canvas, the pressed button in its selected
// state.
function paintPanel(screen = $("drawing").querySelector("canvas.screen")) {
  if (!screen || !state.panel) return;
  const {width, height} = screen;
  cfgshowScreenPainter.paint(screen.getContext("2d"), {
    width, height, boxes: state.panel.boxes, icons: state.panel.icons, pressed: state.pressed,
    fontFor: cfgshowBitmapText.fontFor, symbols: cfgshowBitmapText.symbols});
}

// The panel's PNG downloads, at each scale.
function pictureButtons(name) {
  return element("p", {className: "pictures"}, "Download the screen as PNG: ",
      kPictureScales.map((scale) => element("button", {
        type: "button", text: scale + "\u00D7", "aria-label": "PNG at " + scale + "\u00D7",
        onclick: () => downloadPicture(name, scale)})));
}

function downloadPicture(name, scale) {
  const screen = $("drawing").querySelector("canvas.screen");
  if (!screen) return;
  const picture = document.createElement("canvas");
  picture.width = screen.width * scale;
  picture.height = screen.height * scale;
  const context = picture.getContext("2d");
  context.imageSmoothingEnabled = false;
  context.drawImage(screen, 0, 0, picture.width, picture.height);
  picture.toBlob((blob) => {
    const file = (state.name || "panel").replace(/\.[^.]*$/, "") + " - " +
                 name.replace(/[\\/:*?"<>|]/g, "_") + (scale > 1 ? " @" + scale + "x" : "") +
                 ".png";
    saveBytes(blob, file);
    announce("Downloaded " + file + ".");
  }, "image/png");
}

// The pixels a point that fit the screen's width into the drawing's pane.
function drawingScale() {
  const room = $("drawing").clientWidth;
  const {width} = screenSize();
  if (room <= 0) return kDrawingScale;
  for (let scale = kDrawingScale; scale > 1; --scale) {
    if (width * scale <= room) return scale;
  }
  return Math.min(1, room / width);
}

// Sizes the drawn panel and places its boxes at the scale.
function placeBoxes(canvas, scale) {
  canvas.dataset.scale = scale;
  const [width, height] = canvas.dataset.extent.split(" ").map(Number);
  canvas.style.width = width * scale + "px";
  canvas.style.height = height * scale + "px";
  const screen = canvas.querySelector("canvas.screen");
  if (screen) {
    screen.style.width = width * scale + "px";
    screen.style.height = height * scale + "px";
  }
  for (const box of canvas.querySelectorAll(".box")) {
    const [x, y, boxWidth, boxHeight] = box.dataset.points.split(" ").map(Number);
    box.style.left = x * scale + "px";
    box.style.top = y * scale + "px";
    box.style.width = boxWidth * scale + "px";
    box.style.height = boxHeight * scale + "px";
  }
}

function rescaleDrawing() {
  const canvas = $("drawing").querySelector(".canvas");
  const scale = drawingScale();
  if (canvas && Number(canvas.dataset.scale) !== scale) placeBoxes(canvas, scale);
}

// Boxes at their place within their parent's box, which is the origin of
// its children's: nested frames are offset by their parent's position.
function drawBoxes(list, parent, boxes) {
  for (const child of list) {
    const isButton = child.type === "button";
    const text = isButton ? labelText(child.name) : "";
    const box = element(isButton ? "button" : "div", {
      className: "box " + child.type, type: isButton ? "button" : undefined,
      tabindex: isButton ? undefined : "-1", "data-address": hex8(child.address),
      title: (isButton ? "button " + text : "frame") + " at " + hex8(child.address) + ": " +
             child.x + ", " + child.y + ", " + child.width + " \u00D7 " + child.height,
    });
    box.dataset.points = [child.x, child.y, child.width, child.height].join(" ");
    if (child.width === 0 || child.height === 0) box.classList.add("no-size");
    if (child.hasErrors) box.classList.add("has-errors");
    if (isButton) {
      box.append(element("span", {className: "label", text}));
      box.dataset.buttonId = child.buttonId;
      box.addEventListener("click", () => chooseButton(box, true));
    }
    boxes[child.index] = box;
    parent.append(box);
    box.dataset.index = child.index;
    if (!isButton) drawBoxes(child.children, box, boxes);
  }
}

// Shows a button's details; one that the user chose brings them into view
// where they are below (or above) the window, as on a phone.
async function chooseButton(box, chosenByUser = false) {
  for (const chosen of document.querySelectorAll(".box.chosen")) {
    chosen.classList.remove("chosen");
    chosen.removeAttribute("aria-current");
  }
  box.classList.add("chosen");
  box.setAttribute("aria-current", "true");
  // A button that the user chose is shown pressed.
  state.pressed = chosenByUser ? Number(box.dataset.index) : null;
  paintPanel();
  const reply = await ask("button", {buttonId: Number(box.dataset.buttonId)});
  if (!reply || !box.classList.contains("chosen")) return;
  const button = reply.button;
  const name = labelText(button.name);
  fill($("details"),
      element("h3", {className: "ellipsis", title: name, text: "Button " + name}),
      element("p", {className: "facts", text: "at " + hex8(button.address) + "; " + button.x +
                                              ", " + button.y + "; " + button.width + " \u00D7 " +
                                              button.height + " points; actions at " +
                                              hex8(button.action_list)}),
      errorList(button.errors),
      actionsView(button));
  announce("Button " + name + ": " + plural(button.actionCount, "action") + ".");
  if (chosenByUser) bringDetailsIntoView();
}

function bringDetailsIntoView() {
  const pane = $("details").closest(".pane");
  const top = pane.getBoundingClientRect().top;
  if (top < 0 || top > window.innerHeight - kDetailsShownPx) pane.scrollIntoView({block: "start"});
}

function showHardKey(key) {
  $("view-title").textContent = "Hard key " + key.key;
  $("view-title").title = "";
  fill($("drawing"), element("p", {className: "placeholder",
                                   text: "A hard key has no place on a panel."}));
  showErrors(key.errorItems, key.errorCount, "key");
  fill($("other-children"));
  const text = keyText(key);
  fill($("details"),
      element("h3", {className: "ellipsis", title: text, text: "Hard key " + text}),
      element("p", {className: "facts", text: "actions at " + hex8(key.action_list)}),
      errorList(key.errors),
      actionsView(key));
  announce("Hard key " + text + ": " + plural(key.actionCount, "action") + ".");
}

function actionsView(node) {
  if (node.actionCount === 0) return element("p", {className: "placeholder", text: "No actions."});
  return [
    element("ol", {className: "actions"}, node.actions.map((action) => element("li", {},
        action.ir_code ? codeView(action.ir_code) : otherActionView(action)))),
    node.actionCount > node.actions.length
        ? element("p", {text: "The first " + node.actions.length + " of " + node.actionCount +
                              " actions are shown."}) : null,
  ];
}

// What an action other than an IR code does; a jump or an alias whose target
// is in the file is a link that opens it.
function otherActionView(action) {
  const meaning = action.meaning || {};
  const named = (target, kind) => kind + " " + quoted(target.name) +
                                  (target.in_file ? "" : " (not in the file)");
  const link = (text, enabled) => (enabled ? element("button", {
    type: "button", className: "link", text, onclick: () => follow(meaning)}) : text);
  const name = action.name || "action of type " + action.type;
  let what;
  if (meaning.special) {
    what = "jump " + meaning.special;
  } else if (meaning.panel) {
    what = link("jump to " + named(meaning.panel, "panel") + " of " +
                named(meaning.device, "device"), meaning.panel.in_file);
  } else if (meaning.button) {
    what = link("run " + named(meaning.button, "button") + " of " +
                named(meaning.device, "device"), meaning.button.in_file);
  } else if (meaning.key_code !== undefined) {
    what = "run the key " + (meaning.key || "of code " + meaning.key_code) + " of " +
           named(meaning.device, "device");
  } else if (action.type === 6 && meaning.device) {
    what = "run the actions of " + named(meaning.device, "device");
  } else if (meaning.frequency_hz !== undefined) {
    what = "beep " + meaning.milliseconds + " ms at " + meaning.frequency_hz + " Hz, " +
           meaning.duty_percent + " % duty";
  } else if (meaning.milliseconds !== undefined) {
    what = "wait " + meaning.milliseconds + " ms";
  } else if (meaning.timer !== undefined) {
    what = "timer at " + hex8(meaning.timer);
  } else {
    what = "values " + action.values.join(", ");
  }
  return element("p", {className: "other-action"}, name + ": ", what);
}

const kDecodeHeadings = ["Protocol", "Device", "Subdevice", "Function", "EFC", "Flag"];

// A number of a decode, or a dash where it has none.
const number = (value) => (value === null ? "\u2013" : String(value));

// A decode's fields and its flags: the code's best decode (its first
// extended one, else its first), and the back half of a Denon or Sharp pair
// of frames that its text ends with.
function decodeCells(decode, best) {
  const flags = [best ? "best" : "", decode.back_half ? "back half" : ""].filter(Boolean);
  return [element("td", {text: decode.protocol}), element("td", {text: number(decode.device)}),
          element("td", {text: number(decode.subdevice)}),
          element("td", {text: number(decode.function)}),
          element("td", {text: decode.efc.length ? decode.efc.join(" ") : "\u2013"}),
          element("td", {text: flags.join(", ")})];
}

// The row of a decode: the best one stands out.
function decodeRow(decode, best, ...cells) {
  return element("tr", {title: decode.text.trim(), className: best ? "best" : ""},
                 ...cells);
}

function decodesTable(decodes, count = decodes.length, best = null) {
  if (decodes.length === 0) return element("p", {className: "placeholder", text: "No decode."});
  return [
    element("table", {className: "decodes"},
        element("thead", {}, element("tr", {}, kDecodeHeadings.map(
            (heading) => element("th", {scope: "col", text: heading})))),
        element("tbody", {}, decodes.map((decode, index) =>
            decodeRow(decode, index === best, decodeCells(decode, index === best))))),
    count > decodes.length ? element("p", {text: "The first " + decodes.length + " of " +
                                                 count + " decodes are shown."}) : null,
  ];
}

function carrierText(hz) {
  return hz === null ? "none" : (hz / 1000).toFixed(1) + " kHz (" + hz.toFixed(0) + " Hz)";
}

function durationsView(name, durations, count) {
  if (durations === null) return element("p", {text: name + ": none"});
  const us = durations.map((value) => Math.round(value)).join(" ");
  return element("details", {className: "durations"},
      element("summary", {text: name + ": " + plural(count / 2, "pair")}),
      element("p", {className: "numbers", tabindex: "0",
                    text: us + (count > durations.length ? " \u2026" : "") + " \u00B5s"}));
}

function codeView(code) {
  const pronto = element("code", {className: "pronto", text: code.pronto});
  const copy = element("button", {type: "button", className: "copy", text: "Copy Pronto hex",
                                  onclick: () => copyText(code.pronto, copy)});
  // It scrolls when long: it takes the focus, so that keys scroll it.
  pronto.tabIndex = 0;
  return element("div", {className: "code"},
      element("p", {className: "ellipsis", title: labelText(code.label)},
              "IR code ", element("strong", {text: quoted(code.label)}),
              code.address !== undefined ? " at " + hex8(code.address) : ""),
      errorList(code.errors),
      code.short_form_error ? element("p", {className: "error", text: code.short_form_error})
                            : null,
      decodesTable(code.decodes, code.decodeCount, code.best),
      element("p", {text: "Carrier: " + carrierText(code.carrier_hz)}),
      durationsView("Once", code.once, code.onceCount),
      durationsView("Repeat", code.repeat, code.repeatCount),
      element("div", {className: "pronto-row"}, pronto, copy));
}

async function copyText(text, button) {
  try {
    await navigator.clipboard.writeText(text);
    button.textContent = "Copied";
  } catch (error) {
    // Without the clipboard (an insecure context), the text is selected to
    // be copied by hand.
    const range = document.createRange();
    range.selectNodeContents(button.previousSibling);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    button.textContent = "Selected: press Ctrl+C";
  }
  setTimeout(() => (button.textContent = "Copy Pronto hex"), 2000);
}

// ---- Downloads -----------------------------------------------------------

function setDownloadsEnabled(enabled) {
  for (const button of document.querySelectorAll(".download-buttons button")) {
    button.disabled = !enabled;
  }
  $("code-sheet-open").disabled = !enabled;
  if (!enabled) closeCodeSheet();
}

// ---- The code sheet --------------------------------------------------------
//
// Every device with its hard keys' and buttons' codes (label, protocol,
// device and function numbers, Pronto hex), one device a printed page.

async function showCodeSheet() {
  const reply = await ask("sheet", {});
  if (!reply) return;
  const {sheet} = reply;
  const rows = (place, label, codes) => codes.map((code, i) => element("tr", {},
      element("th", {scope: "row", text: i === 0 ? place : ""}),
      element("td", {text: i === 0 ? labelText(label) : ""}),
      element("td", {text: labelText(code.label)}),
      element("td", {text: code.protocol || "\u2013"}),
      element("td", {text: number(code.device)}),
      element("td", {text: number(code.function)}),
      element("td", {className: "pronto-cell", text: code.pronto})));
  const devices = sheet.devices.map((device) => {
    const body = [
      ...device.keys.flatMap((key) => rows("Key " + key.key, key.label, key.codes)),
      ...device.buttons.flatMap((button) => rows("Panel " + nameText(button.panel), button.name,
                                                 button.codes)),
    ];
    return element("section", {className: "sheet-device"},
        element("h3", {text: device.list + ": " + nameText(device.name)}),
        body.length ? element("table", {className: "sheet"},
            element("thead", {}, element("tr", {}, ["Where", "Key or button", "Code",
                "Protocol", "Device", "Function", "Pronto hex"].map(
                    (heading) => element("th", {scope: "col", text: heading})))),
            element("tbody", {}, body))
            : element("p", {className: "placeholder", text: "No codes."}));
  });
  fill($("code-sheet-body"),
       element("p", {text: sheet.name + ": " + plural(sheet.devices.length, "device") + ", " +
                           plural(sheet.rowCount, "code") +
                           (sheet.rowsShown < sheet.rowCount ? " (the first " +
                            sheet.rowsShown + " shown)" : "") + "."}),
       devices);
  $("code-sheet").hidden = false;
  document.body.classList.add("showing-sheet");
  $("code-sheet").focus();
  announce("Code sheet of " + plural(sheet.devices.length, "device") + ": print it with the " +
           "browser.");
}

function closeCodeSheet() {
  $("code-sheet").hidden = true;
  document.body.classList.remove("showing-sheet");
}

// Hands the bytes to the browser as a download of the name.
function saveBytes(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = element("a", {href: url, download: name});
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

async function download(format, button) {
  const output = await ask("output", {format});
  if (!output) return;
  const notes = $("download-notes");
  if (!output.written) {
    // The last note says why (an export that holds no code, for one); those
    // before it are the export's notes of the codes it left out.
    const why = output.notes.length ? output.notes[output.notes.length - 1] : "";
    const others = output.notes.slice(0, -1);
    fill(notes, element("p", {className: "error", text: "Not written: " + why}),
         others.length ? element("ul", {tabindex: "0"}, others.map(
                             (note) => element("li", {text: note}))) : null);
    announce("Not written: " + why + ".");
    return;
  }
  saveBytes(new Blob([output.bytes], {type: "application/octet-stream"}), output.name);
  fill(notes,
      element("p", {text: "Downloaded " + output.name + " (" + formatBytes(output.bytes.length) +
                          ")" + (output.notes.length ? ":" : ".")}),
      output.notes.length ? element("ul", {tabindex: "0"}, output.notes.map(
                                (note) => element("li", {text: note}))) : null);
  announce("Downloaded " + output.name +
           (output.notes.length ? ", with " + plural(output.notes.length, "note") : "") + ".");
  button.focus();
}

// ---- Decoding pasted codes -----------------------------------------------

async function decodePasted() {
  const reply = await ask("decode", {text: $("codes").value});
  if (!reply) return;
  // One table: a body of rows for each code, one row for each decode.
  const bodies = reply.codes.map((code, index) => {
    const span = Math.max(code.decodes.length, 1);
    const head = (row) => (row === 0 ? element("th", {scope: "row", rowspan: span,
                                                      text: String(index + 1)}) : null);
    const carrier = (row) => (row === 0 ? element("td", {rowspan: span,
                                                         text: carrierText(code.carrier_hz)})
                                        : null);
    const rows = code.decodes.length
        ? code.decodes.map((decode, row) => decodeRow(decode, row === code.best, head(row),
                                                       decodeCells(decode, row === code.best),
                                                       carrier(row)))
        : [element("tr", {}, head(0),
                   element("td", {colspan: kDecodeHeadings.length, text: "No decode."}),
                   carrier(0))];
    return element("tbody", {className: "decoded-code"}, rows);
  });
  fill($("decoded"),
      errorList(reply.notes),
      bodies.length ? element("table", {className: "decodes"},
          element("thead", {}, element("tr", {}, ["Code", ...kDecodeHeadings, "Carrier"].map(
              (heading) => element("th", {scope: "col", text: heading})))),
          bodies) : null,
      element("h3", {text: "As cfgshow --decode writes it"}),
      element("pre", {className: "decode-text", tabindex: "0", text: reply.text}));
  announce("Decoded " + plural(reply.codes.length, "code") +
           (reply.notes.length ? ", " + plural(reply.notes.length, "line") + " not read" : "") +
           ".");
}

// ---- Dropped files and folders -------------------------------------------

// What was dropped, in order: [{file, name, folder}].
function droppedItems(transfer) {
  const items = [...transfer.items].filter((item) => item.kind === "file");
  if (items.length === 0) {
    return [...transfer.files].map((file) => ({file, name: file.name, folder: false}));
  }
  return items.map((item) => {
    // Only an entry tells a folder from a file; the browser gives a folder
    // as a file that cannot be read.
    const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
    const file = item.getAsFile();
    const folder = Boolean(entry && entry.isDirectory);
    return {file, name: entry ? entry.name : file.name, folder};
  });
}

// Opens the first file dropped, and says what else was dropped.
function openDropped(items, startedAt) {
  const files = items.filter((item) => !item.folder && item.file);
  const folders = items.length - files.length;
  if (files.length === 0) {
    if (folders === 0) return;
    setStatus((folders === 1 ? items[0].name + " is a folder"
                             : plural(folders, "folder") + " were dropped") +
              ": drop a .ccf file, or choose one.", true);
    return;
  }
  const notes = [];
  if (files.length > 1) notes.push("the first of the " + files.length + " files dropped");
  if (folders > 0) notes.push(plural(folders, "folder") + " dropped with it, not opened");
  openFile(files[0].file, startedAt, notes.join("; "));
}

// ---- Start ---------------------------------------------------------------

function setUp() {
  const input = $("file-input");
  input.addEventListener("change", () => {
    const file = input.files[0];
    // Emptied, so that choosing the same file again opens it again.
    input.value = "";
    if (file) openFile(file, performance.now());
  });
  // A file dropped anywhere on the page is opened (never by the browser
  // itself); the drop zone shows where.
  const zone = $("drop-zone");
  zone.addEventListener("dragenter", () => zone.classList.add("dragging"));
  zone.addEventListener("dragleave", () => zone.classList.remove("dragging"));
  window.addEventListener("dragover", (event) => event.preventDefault());
  window.addEventListener("drop", (event) => {
    event.preventDefault();
    zone.classList.remove("dragging");
    if (!input.disabled) openDropped(droppedItems(event.dataTransfer), performance.now());
  });
  $("skip-to-panel").addEventListener("click", (event) => {
    event.preventDefault();
    focusPanel();
  });
  window.addEventListener("resize", rescaleDrawing);
  window.addEventListener("popstate", showFragment);
  $("code-sheet-open").addEventListener("click", showCodeSheet);
  $("code-sheet-close").addEventListener("click", closeCodeSheet);
  $("tree").addEventListener("keydown", onTreeKey);
  $("cancel").addEventListener("click", cancelWork);
  for (const button of document.querySelectorAll(".download-buttons button")) {
    button.addEventListener("click", () => download(button.dataset.format, button));
  }
  $("decode").addEventListener("click", decodePasted);
  $("codes").addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey) && !$("decode").disabled) {
      event.preventDefault();
      decodePasted();
    }
  });
  input.disabled = true;
  loadCore().then(() => {
    input.disabled = false;
    $("decode").disabled = false;
    setStatus("Ready: open a file.");
    document.body.dataset.ready = "true";
  }, (error) => setStatus("cfgshow could not be loaded: " + error.message +
                          ". Serve this folder with a web server (see the README)."));
}

setUp();
