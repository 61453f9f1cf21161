// The page's bitmap label fonts and their drawing (bitmap_text.js), in node
// on a context that only records the pixels filled: the six line heights,
// every character of a label in every size with its ink inside its line,
// known glyphs drawn pixel for pixel, glyphs side by side, and the symbol
// glyphs under the names the listing gives them.
//
//   node bitmap_text_test.js --site BUILD-WEB/site --glyph-names config/config_image.cpp
"use strict";

const {test} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const support = require("./support.js");

const given = support.options(["site", "glyph-names"]);
const text = require(path.join(path.resolve(given.site), "bitmap_text.js"));

// A 2D context that keeps the pixels filled; it has no text drawing of its
// own, so a call of one fails.
class PixelContext {
  constructor() {
    this.pixels = new Set();
    this.fillStyle = "#123456";
  }
  fillRect(x, y, width, height) {
    for (const value of [x, y, width, height]) assert.ok(Number.isInteger(value), String(value));
    for (let row = y; row < y + height; ++row) {
      for (let column = x; column < x + width; ++column) this.pixels.add(column + "," + row);
    }
  }
  // The pixels within width x height from (0, 0) as rows of "#" and ".".
  picture(width, height) {
    const rows = [];
    for (let y = 0; y < height; ++y) {
      let row = "";
      for (let x = 0; x < width; ++x) row += this.pixels.has(x + "," + y) ? "#" : ".";
      rows.push(row);
    }
    return rows;
  }
}

function drawn(font, label, x = 0, y = 0) {
  const context = new PixelContext();
  const width = font.draw(context, label, x, y);
  assert.equal(context.fillStyle, "#123456", "the caller's fill style stays");
  return {context, width};
}

test("the file's font size codes give the six line heights", () => {
  const kCases = [[1, 8, 14], [2, 10, 18], [3, 12, 23], [4, 14, 26], [5, 16, 29], [6, 18, 33],
                  [7, 8, 14], [255, 8, 14], [-1, 8, 14]];
  for (const [sizeCode, points, lineHeight] of kCases) {
    const font = text.fontFor(sizeCode);
    assert.deepEqual([font.points, font.lineHeight], [points, lineHeight], "size " + sizeCode);
  }
  assert.equal(text.fontFor(0), null, "0: no label");
});

const kUndefinedIn1252 = [0x81, 0x8D, 0x8F, 0x90, 0x9D];

// Every byte that Windows-1252 gives a printable character, in every size.
test("every character of a label has a glyph whose ink lies within its line", () => {
  for (let sizeCode = 1; sizeCode <= 6; ++sizeCode) {
    const font = text.fontFor(sizeCode);
    for (let code = 0x20; code < 0x100; ++code) {
      if (code === 0x7F || kUndefinedIn1252.includes(code)) continue;
      const {context, width} = drawn(font, [code]);
      assert.ok(width > 0, "size " + sizeCode + ": no glyph for " + code.toString(16));
      for (const pixel of context.pixels) {
        const [x, y] = pixel.split(",").map(Number);
        assert.ok(y >= 0 && y < font.lineHeight && x >= -2 && x < width + 2,
                  "size " + sizeCode + ", code " + code.toString(16) + ": ink at " + pixel);
      }
      if (code !== 0x20 && code !== 0xA0) {
        assert.ok(context.pixels.size > 0, "size " + sizeCode + ": " + code.toString(16));
      }
    }
  }
});

// Known glyphs of the 8 pt font: a Helvetica letter, one beyond ASCII (the
// Windows-1252 byte 0xE9) and two of the symbols.
test("glyphs are drawn pixel for pixel from the line's top left", () => {
  const font = text.fontFor(1);
  const kGlyphs = [
    ["H", 8, [3, 10], [".#....#.", ".#....#.", ".#....#.", ".######.", ".#....#.", ".#....#.",
                       ".#....#.", ".#....#."]],
    ["\u00E9", 5, [2, 10], ["..#..", ".#...", ".....", ".##..", "#..#.", "####.", "#....",
                            "#..#.", ".##.."]],
    ["Play", 8, [4, 10], [".#......", ".###....", ".####...", ".######.", ".####...", ".###....",
                          ".#......"]],
    ["Power Toggle", 9, [4, 10], ["....#....", "..#.#.#..", ".#..#..#.", ".#..#..#.",
                                  ".#.....#.", "..#...#..", "...###..."]],
  ];
  for (const [label, advance, [firstRow, lastRow], rows] of kGlyphs) {
    const codes = text.symbols[label] !== undefined ? [text.symbols[label]] : label;
    const {context, width} = drawn(font, codes);
    assert.equal(width, advance, label);
    const picture = context.picture(advance, font.lineHeight);
    assert.deepEqual(picture.slice(firstRow, lastRow + 1), rows, label);
    assert.ok(picture.every((row, y) => (y >= firstRow && y <= lastRow) || !row.includes("#")),
              label + ": ink outside its rows");
  }
});

test("a string's glyphs sit side by side from where it is drawn", () => {
  for (const sizeCode of [1, 4, 6]) {
    const font = text.fontFor(sizeCode);
    const label = "Vol+ \u00C9t\u00E9";
    const whole = drawn(font, label, 7, 5);
    const pieces = new PixelContext();
    let x = 7;
    for (const character of label) x += font.draw(pieces, character, x, 5);
    assert.deepEqual([...whole.context.pixels].sort(), [...pieces.pixels].sort());
    assert.equal(whole.width, x - 7);
    assert.equal(font.widthOf(label), whole.width);
    assert.equal(font.widthOf(text.codesOf(label)), whole.width, "as label bytes");
  }
});

test("a line feed is a 1-pixel blank; bytes without a glyph take no room", () => {
  const font = text.fontFor(2);
  const kCases = [["\n", 1], ["\u0001", 0], ["\u2603", 0], ["\u0081", 0], ["", 0]];
  for (const [label, width] of kCases) {
    const result = drawn(font, label);
    assert.deepEqual([result.width, result.context.pixels.size], [width, 0],
                     JSON.stringify(label));
  }
  assert.deepEqual(text.codesOf("\u20AC\u00E9A"), [0x80, 0xE9, 0x41]);
});

// The single-glyph labels that the listing spells out by name
// (config/config_image.cpp) each have a symbol glyph in every size.
test("every symbol the listing names has its glyph", () => {
  const source = fs.readFileSync(given["glyph-names"], "utf8");
  const named = {};
  for (const [, code, name] of source.matchAll(/\{0x([0-9A-F]{2}), "([^"]+)"\}/g)) {
    named[name] = parseInt(code, 16);
  }
  assert.equal(Object.keys(named).length, 16, "the listing's table of glyph names");
  assert.deepEqual(text.symbols, named);
  const pictures = new Set();
  for (let sizeCode = 1; sizeCode <= 6; ++sizeCode) {
    for (const code of Object.values(named)) {
      const {context, width} = drawn(text.fontFor(sizeCode), [code]);
      assert.ok(context.pixels.size > 0, "size " + sizeCode + ", symbol " + code.toString(16));
      pictures.add(sizeCode + ":" + context.picture(width, 40).join("/"));
    }
  }
  assert.equal(pictures.size, 6 * 16, "each symbol differs from the others");
});
