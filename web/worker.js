// The page's worker: the core runs here, never on the page, so that a
// crafted file cannot freeze the page, and the page ends a run that takes
// too long by terminating the worker. The page builds this worker from the
// core's glue (cfgshow_core.js, with core_api.js in it) and this file, and
// hands it the compiled module: no request leaves the worker.
//
// Requests (each with an id that the answer repeats):
//   {type: "open", name, bytes}  lists the file as JSON and keeps the listing;
//                                answers with its outline: lists, devices
//                                (each with a deviceId) and the hard keys
//                                and panels of the first devices (each with a
//                                nodeId)
//   {type: "device", deviceId}   the hard keys and panels of a device
//   {type: "node", nodeId}       a panel (its boxes to draw) or a hard key
//   {type: "button", buttonId}   a drawn button, with its actions
//   {type: "locate", device, panel, button}  the tree's node of the panel at
//                                a record address (of the device at one, where
//                                given), or of the first panel holding the
//                                button at one: {nodeId, deviceId, button (its
//                                address in the panel)} or null
//   {type: "sheet"}              the code sheet: every device with its keys'
//                                and buttons' codes
//   {type: "output", format}     a download: {name, bytes, notes, written}
//   {type: "decode", text}       Pronto hex codes, one a line: the text and
//                                the JSON of each code, as --decode writes
//
// A crafted file can hold millions of boxes, actions and errors; an answer
// carries at most these many of each, and says how many there are in all.
"use strict";

const kMostBoxes = 2000;       // frames and buttons of one panel
const kMostErrors = 500;       // errors of one panel or key
const kMostOthers = 200;       // child entries of other kinds of one panel
const kMostActions = 40;       // actions of one button or key
const kMostDurations = 4000;   // durations of one code, once and repeat each
const kMostDepth = 32;         // frames within frames drawn
const kMostDecodes = 100;      // decodes of one code
// Hard keys and panels in the outline (and all of the first device that has
// any); the devices past these are sent when the page opens them.
const kMostOutlineNodes = 600;
// Words of the codes of the actions shown of one button or key (at least one
// action is shown whole).
const kMostActionWords = 20000;
// Rows of the code sheet: a crafted file can hold millions of codes.
const kMostSheetRows = 20000;

let core = null;
// {name, bytes, listing, devices: [{device, firstNodeId}], nodes: [{kind, node,
//  deviceId}] (hard keys and panels), buttons: [button], buttonIds: Map(button
//  -> its index), icons: Map(address -> icon)}
let openFile = null;

const utf8 = new TextDecoder();

function hex8(value) {
  return value.toString(16).toUpperCase().padStart(8, "0");
}

function quoted(label) {
  return label === null || label === undefined ? "(no label)" : "\u201C" + label + "\u201D";
}

// The errors in a node and everything inside it, counted without recursion:
// frames can be nested many thousands deep.
function countErrors(node) {
  let count = 0;
  const pending = [node];
  while (pending.length > 0) {
    const value = pending.pop();
    for (const key in value) {
      const inner = value[key];
      if (key === "errors") count += inner.length;
      else if (inner !== null && typeof inner === "object") pending.push(inner);
    }
  }
  return count;
}

// The hard keys and panels of a device for the tree. Their ids are their
// places in openFile.nodes, given in the order of the listing, so that a
// file listed again (after a cancel) keeps them.
function deviceNodes({device, firstNodeId}) {
  return device.hard_keys.map((key, i) => ({
    kind: "key", nodeId: firstNodeId + i, key: key.key, label: key.label,
    errorCount: countErrors(key),
  })).concat(device.panels.map((panel, i) => ({
    kind: "panel", nodeId: firstNodeId + device.hard_keys.length + i, name: panel.name,
    address: panel.address, hidden: panel.hidden, errorCount: countErrors(panel),
  })));
}

// The tree that the page shows at once: every list and device, and the hard
// keys and panels of the first devices.
function outlineOf(listing) {
  let nodesLeft = kMostOutlineNodes;
  let anyInline = false;
  return {
    file: listing.file,
    screen: {width: listing.header.screen_width, height: listing.header.screen_height},
    errors: listing.errors.concat(listing.timers.errors),
    stopped: listing.stopped,
    findings: fileFindings(openFile.bytes, listing),
    lists: listing.lists.map((list) => ({
      name: list.name,
      errors: list.errors,
      devices: list.devices.map((device) => {
        const nodeCount = device.hard_keys.length + device.panels.length;
        const kept = {device, firstNodeId: openFile.nodes.length};
        const deviceId = openFile.devices.push(kept) - 1;
        for (const key of device.hard_keys) openFile.nodes.push({kind: "key", node: key, deviceId});
        for (const panel of device.panels) {
          openFile.nodes.push({kind: "panel", node: panel, deviceId});
        }
        const inline = nodeCount <= nodesLeft || (!anyInline && nodeCount > 0);
        if (inline) nodesLeft = Math.max(0, nodesLeft - nodeCount);
        anyInline = anyInline || (inline && nodeCount > 0);
        return {name: device.name, address: device.address, errors: device.errors, nodeCount,
                errorCount: countErrors(device), deviceId,
                nodes: inline ? deviceNodes(kept) : null};
      }),
    })),
  };
}

// ---- What is wrong with the file as a whole --------------------------------
//
// The one place that judges a file's bytes for the page: whether its header
// identifies it as a configuration file (as the core found), whether it was read whole, and,
// from the listing's read errors, where a file cut short ends. Each finding
// is a short phrase; the page shows them in place of "Listed".

const kHeaderBytes = 64;        // the list heads end the part the listing reads
const kReadBytes = 512 * 1024;  // the most of a file that is read
const kHeaderShownBytes = 16;
const kReadError = "Error in address";

// The first bytes in hex, and as text where they hold any.
function headerText(bytes) {
  const shown = bytes.subarray(0, kHeaderShownBytes);
  const hex = Array.from(shown, (byte) => byte.toString(16).toUpperCase().padStart(2, "0"));
  const more = bytes.length > shown.length ? " \u2026" : "";
  const printable = (byte) => byte >= 0x20 && byte < 0x7F;
  const text = shown.some((byte) => printable(byte) && byte !== 0x20)
      ? " \u201C" + Array.from(shown, (byte) => (printable(byte) ? String.fromCharCode(byte)
                                                                  : ".")).join("") + "\u201D"
      : "";
  return hex.join(" ") + more + text;
}

// The records whose reads ran past the end, in listing order: the header
// for the lists' heads, a key's action list, every other node's own record.
function recordsReadPastTheEnd(listing) {
  const records = [];
  const pending = [listing];
  while (pending.length > 0) {
    const node = pending.pop();
    if (Array.isArray(node.errors) && node.errors.includes(kReadError)) {
      const address = node.address !== undefined ? node.address
          : node.action_list !== undefined ? node.action_list : 0;
      records.push(address);
    }
    const inside = [];
    for (const key of ["lists", "devices", "hard_keys", "panels", "children", "actions"]) {
      if (Array.isArray(node[key])) for (const item of node[key]) inside.push(item);
    }
    if (node.ir_code) inside.push(node.ir_code);
    for (let i = inside.length - 1; i >= 0; --i) pending.push(inside[i]);
  }
  return records;
}

// Where the file ends: within the record that its end cuts (the last one
// read past the end that starts before it), else before the first one that
// the file refers to past its end.
function cutShort(listing) {
  const end = listing.file.bytes;
  const records = recordsReadPastTheEnd(listing);
  if (records.length === 0) return null;
  const at = "the file ends at byte " + end.toLocaleString("en-US");
  if (end < kHeaderBytes) return at + ", within the header";
  const started = records.filter((address) => address < end);
  if (started.length === 0) return at + ", before the record at " + hex8(records[0]);
  const cut = Math.max(...started);
  return at + (cut === 0 ? ", within the header" : ", within the record at " + hex8(cut));
}

function fileFindings(bytes, listing) {
  const findings = [];
  if (bytes.length === 0) {
    findings.push("not a configuration file (it is empty)");
  } else if (!listing.looks_like_ccf) {
    findings.push("not a configuration file (its header is " + headerText(bytes) + ")");
  } else if (bytes.length <= kReadBytes) {
    const cut = cutShort(listing);
    if (cut) findings.push(cut);
  }
  if (bytes.length > kReadBytes) {
    findings.push("only the first 512 KiB of its " + bytes.length.toLocaleString("en-US") +
                  " bytes were read");
  }
  return findings;
}

// Errors listed for a panel or key: each with where it is and, inside a
// panel, the number of the box it belongs to.
class ErrorItems {
  constructor() {
    this.items = [];
    this.count = 0;
  }
  add(where, error, box = null) {
    if (this.items.length < kMostErrors) this.items.push({where, error, box});
    ++this.count;
  }
  addOfActions(where, actions, box = null) {
    for (const action of actions) {
      if (!action.ir_code) continue;
      for (const error of action.ir_code.errors) {
        this.add(where + ", code " + quoted(action.ir_code.label), error, box);
      }
    }
  }
}

// Calls visit for each of the children and everything inside their frames,
// without recursion (frames nest many thousands deep), until it returns true.
function visitBoxes(children, visit) {
  const pending = [children];
  while (pending.length > 0) {
    for (const child of pending.pop()) {
      if (visit(child)) return true;
      if (child.type === "frame") pending.push(child.children);
    }
  }
  return false;
}

// The frames and buttons among the children and inside their frames.
function countBoxes(children) {
  let count = 0;
  visitBoxes(children, (child) => { if (child.type !== "unknown") ++count; });
  return count;
}

// The icons that a frame or button shows in any state.
function iconsOf(child) {
  const addresses = child.type === "frame" ? [child.icon]
      : child.type === "button" ? child.icons : [];
  return addresses.filter((address) => address !== null);
}

// The errors of the icons that a panel shows, each icon once: [{address,
// error}], in the order met.
function iconErrors(panel) {
  const seen = new Set();
  const errors = [];
  visitBoxes(panel.children, (child) => {
    for (const address of iconsOf(child)) {
      if (seen.has(address)) continue;
      seen.add(address);
      const icon = openFile.icons.get(address);
      if (icon) for (const error of icon.errors) errors.push({address, error});
    }
  });
  return errors;
}

// The icon at the address into the panel's view, once; only icons that
// decoded are drawn.
function addIcon(view, address) {
  if (address === null || address in view.icons) return;
  const icon = openFile.icons.get(address);
  if (!icon || icon.pixels === null) return;
  view.icons[address] = {width: icon.width, height: icon.height, pixels: icon.pixels,
                         coloured: icon.encoding.startsWith("colour")};
}

function panelView(panel) {
  const errors = new ErrorItems();
  const view = {kind: "panel", name: panel.name, address: panel.address, hidden: panel.hidden,
                boxes: [], boxCount: 0, others: [], otherCount: 0, icons: {}};
  for (const error of panel.errors) errors.add("panel", error);
  const {buttons, buttonIds} = openFile;
  (function walk(children, boxes, depth) {
    for (const child of children) {
      if (child.type === "unknown") {
        if (view.others.length < kMostOthers) view.others.push(child);
        ++view.otherCount;
        for (const error of child.errors) {
          errors.add("entry of kind " + child.kind + " at " + hex8(child.address), error);
        }
        continue;
      }
      const index = view.boxCount++;
      if (index >= kMostBoxes || depth >= kMostDepth) {
        errors.count += countErrors(child);
        view.boxCount += countBoxes(child.children || []);
        continue;
      }
      const box = {type: child.type, index, address: child.address, x: child.x, y: child.y,
                   width: child.width, height: child.height, name: child.name,
                   fontSize: child.font_size, textOptions: child.text_options};
      box.colours = child.colours;
      if (child.type === "frame") {
        box.icon = child.icon;
      } else {
        box.active = child.active;
        box.icons = child.icons;
      }
      for (const address of iconsOf(child)) addIcon(view, address);
      const where = (child.type === "button" ? "button " + quoted(child.name) : "frame") +
                    " at " + hex8(child.address);
      const before = errors.count;
      for (const error of child.errors) errors.add(where, error, index);
      if (child.type === "button") {
        if (!buttonIds.has(child)) buttonIds.set(child, buttons.push(child) - 1);
        box.buttonId = buttonIds.get(child);
        errors.addOfActions(where, child.actions, index);
      }
      box.hasErrors = errors.count > before;
      boxes.push(box);
      if (child.type === "frame") walk(child.children, box.children = [], depth + 1);
    }
  })(panel.children, view.boxes, 0);
  for (const {address, error} of iconErrors(panel)) errors.add("icon at " + hex8(address), error);
  view.errors = errors.items;
  view.errorCount = errors.count;
  return view;
}

// An IR code with at most kMostDurations durations of each kind and
// kMostDecodes decodes.
function shortened(code) {
  const cut = (durations) => (durations === null ? null : durations.slice(0, kMostDurations));
  return {...code, once: cut(code.once), repeat: cut(code.repeat),
          onceCount: code.once === null ? 0 : code.once.length,
          repeatCount: code.repeat === null ? 0 : code.repeat.length,
          decodes: code.decodes.slice(0, kMostDecodes), decodeCount: code.decodes.length};
}

// A button or key with its first actions.
function withActions(node, extra) {
  const actions = [];
  let wordsLeft = kMostActionWords;
  for (const action of node.actions) {
    const words = action.ir_code ? action.ir_code.pronto.length / 5 : 0;
    if (actions.length === kMostActions || (actions.length > 0 && words > wordsLeft)) break;
    wordsLeft -= words;
    actions.push(action.ir_code ? {...action, ir_code: shortened(action.ir_code)} : action);
  }
  const view = {...node, ...extra, actionCount: node.actions.length, actions};
  delete view.children;
  return view;
}

function keyView(key) {
  const errors = new ErrorItems();
  for (const error of key.errors) errors.add("key", error);
  errors.addOfActions("key", key.actions);
  return withActions(key, {kind: "key", errors: key.errors, errorItems: errors.items,
                           errorCount: errors.count});
}

// Record addresses are 31 bits: bit 31 of a reference is a flag, so that two
// references name the same record where they agree in the other bits.
const kAddressMask = 0x7FFFFFFF;
const sameRecord = (first, second) => ((first ^ second) & kAddressMask) === 0;

// The address (as its entry gives it) of a button at the address among the
// children, or inside their frames; null where none is.
function heldButton(children, address) {
  let held = null;
  visitBoxes(children, (child) => {
    if (child.type !== "button" || !sameRecord(child.address, address)) return false;
    held = child.address;
    return true;
  });
  return held;
}

// The tree's node of the panel at an address (of the device at one, where
// given), or of the first panel holding the button at one, with that
// button's address as its panel gives it: {nodeId, deviceId, button}.
function locate({device = null, panel = null, button = null}) {
  for (let nodeId = 0; nodeId < openFile.nodes.length; ++nodeId) {
    const {kind, node, deviceId} = openFile.nodes[nodeId];
    if (kind !== "panel") continue;
    if (button !== null) {
      const held = heldButton(node.children, button);
      if (held !== null) return {nodeId, deviceId, button: held};
    } else if ((device === null || sameRecord(openFile.devices[deviceId].device.address, device)) &&
               sameRecord(node.address, panel)) {
      return {nodeId, deviceId};
    }
  }
  return null;
}

// The codes of an action list as the sheet shows them: each IR code's
// label, its best decode (protocol, device, function: the decode the
// exports go by, as the listing marks it) and its Pronto hex.
function sheetCodes(actions) {
  return actions.filter((action) => action.ir_code).map(({ir_code: code}) => {
    const decode = code.best === null ? null : code.decodes[code.best];
    return {label: code.label, protocol: decode ? decode.protocol : null,
            device: decode ? decode.device : null, function: decode ? decode.function : null,
            pronto: code.pronto};
  });
}

function codeSheet() {
  let rowsLeft = kMostSheetRows;
  let rowCount = 0;
  const rowsOf = (codes) => {
    rowCount += codes.length;
    const kept = codes.slice(0, Math.max(0, rowsLeft));
    rowsLeft -= kept.length;
    return kept;
  };
  const devices = [];
  for (const list of openFile.listing.lists) {
    for (const device of list.devices) {
      const keys = device.hard_keys.map((key) => ({
        key: key.key, label: key.label, codes: rowsOf(sheetCodes(key.actions))}));
      const buttons = [];
      for (const panel of device.panels) {
        visitBoxes(panel.children, (child) => {
          if (child.type !== "button" || !child.has_ir_code) return;
          const codes = rowsOf(sheetCodes(child.actions));
          if (codes.length > 0) buttons.push({panel: panel.name, name: child.name, codes});
        });
      }
      devices.push({list: list.name, name: device.name, address: device.address, keys, buttons});
    }
  }
  return {name: openFile.name, devices, rowCount, rowsShown: Math.min(rowCount, kMostSheetRows)};
}

function answer(request) {
  switch (request.type) {
    case "open": {
      const bytes = new Uint8Array(request.bytes);
      openFile = null;
      const json = core.fileOutput(bytes, request.name, "json");
      const listing = JSON.parse(utf8.decode(json.bytes));
      openFile = {name: request.name, bytes, listing, devices: [], nodes: [], buttons: [],
                  buttonIds: new Map(),
                  icons: new Map(listing.icons.map((icon) => [icon.address, icon]))};
      return {outline: outlineOf(listing)};
    }
    case "device":
      return {nodes: deviceNodes(openFile.devices[request.deviceId])};
    case "node": {
      const {kind, node} = openFile.nodes[request.nodeId];
      return {node: kind === "panel" ? panelView(node) : keyView(node)};
    }
    case "button":
      return {button: withActions(openFile.buttons[request.buttonId], {kind: "button"})};
    case "locate":
      return {found: locate(request)};
    case "sheet":
      return {sheet: codeSheet()};
    case "output": {
      const output = core.fileOutput(openFile.bytes, openFile.name, request.format);
      return {name: output.name, bytes: output.bytes, notes: output.notes,
              written: output.written, transfer: [output.bytes.buffer]};
    }
    case "decode": {
      const text = core.decodedOutput(request.text, "text");
      const json = core.decodedOutput(request.text, "json");
      const codes = utf8.decode(json.bytes).split("\n").filter((line) => line !== "")
          .map((line) => shortened(JSON.parse(line)));
      return {text: utf8.decode(text.bytes), codes, notes: text.notes};
    }
    default:
      throw new Error("unknown request " + request.type);
  }
}

self.onmessage = (event) => {
  const request = event.data;
  if (request.type === "start") {
    createCfgshowCore({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(request.module, imports).then((instance) => receive(instance));
        return {};
      },
    }).then((ready) => {
      core = ready;
      self.postMessage({id: request.id});
    });
    return;
  }
  try {
    const reply = answer(request);
    const transfer = reply.transfer || [];
    delete reply.transfer;
    self.postMessage({id: request.id, ...reply}, transfer);
  } catch (error) {
    self.postMessage({id: request.id, failure: String((error && error.message) || error)});
  }
};
