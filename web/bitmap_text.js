// Draws label text in the page's bitmap fonts (bitmap_fonts.js) onto a
// canvas 2D context, pixel for pixel in the context's fill style: no system
// font is used, so that a label looks the same in every browser.
//
//   const font = cfgshowBitmapText.fontFor(sizeCode);  // the file's font size
//                                                      // code; null for 0
//   font.lineHeight                     the line's height in pixels
//   font.widthOf(text)                  the advances of its glyphs, summed
//   font.draw(context, text, x, y)      ink from (x, y), the line's top left;
//                                       returns the width drawn
//
// A text is a string as the JSON listing gives a label (each character one
// label byte read as Windows-1252) or an array of label bytes. Glyphs sit
// side by side with no spacing between them; a byte without a glyph takes no
// room.
"use strict";
(function(root, factory) {
  if (typeof module === "object" && module.exports) {
    module.exports = factory(require("./bitmap_fonts.js"));
  } else {
    root.cfgshowBitmapText = factory(root.cfgshowBitmapFonts);
  }
})(typeof self !== "undefined" ? self : this, (fonts) => {
  // A font size code other than 1 to 6 (and not 0, no label) is 8 pt.
  const kDefaultSizeCode = 1;
  const kMetricsPerGlyph = 5;  // advance, left, top, width, height
  const kCodes = 256;

  // The label byte of each character, as Windows-1252 reads them: Latin-1
  // but for these characters of the bytes 0x80 to 0x9F (the five bytes it
  // leaves out stand for the control characters of their number).
  const k1252From80 = "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160" +
      "\u2039\u0152\u008D\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014" +
      "\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178";
  const codeOfCharacter = new Map();
  for (let code = 0; code < kCodes; ++code) {
    const inTable = code >= 0x80 && code < 0xA0;
    codeOfCharacter.set(inTable ? k1252From80[code - 0x80] : String.fromCharCode(code), code);
  }

  function codesOf(text) {
    if (typeof text !== "string") return Array.from(text);
    return Array.from(text, (character) => {
      const code = codeOfCharacter.get(character);
      return code === undefined ? null : code;
    });
  }

  function bitsOf(base64) {
    const text = atob(base64);
    return Uint8Array.from(text, (character) => character.charCodeAt(0));
  }

  // A glyph: its advance and its ink as runs of pixels along its rows,
  // [x, y, length] from the line's top left.
  function glyphsOf(size) {
    const bits = bitsOf(size.bits);
    const glyphs = [];
    let at = 0;  // in bits
    for (let code = 0; code < kCodes; ++code) {
      const [advance, left, top, width, height] =
          size.metrics.slice(code * kMetricsPerGlyph, (code + 1) * kMetricsPerGlyph);
      const runs = [];
      for (let row = 0; row < height; ++row) {
        let start = -1;
        for (let column = 0; column <= width; ++column, ++at) {
          const ink = column < width && (bits[at >> 3] >> (7 - (at & 7))) & 1;
          if (ink && start < 0) start = column;
          if (!ink && start >= 0) {
            runs.push([left + start, top + row, column - start]);
            start = -1;
          }
        }
        --at;  // the column past the row's end is no bit
      }
      glyphs.push({advance, runs});
    }
    return glyphs;
  }

  class Font {
    constructor(size) {
      this.points = size.points;
      this.lineHeight = size.lineHeight;
      this.baseline = size.baseline;
      this.glyphs = glyphsOf(size);
    }

    glyphOf(code) {
      return code === null || code < 0 || code >= kCodes ? null : this.glyphs[code];
    }

    widthOf(text) {
      let width = 0;
      for (const code of codesOf(text)) {
        const glyph = this.glyphOf(code);
        if (glyph) width += glyph.advance;
      }
      return width;
    }

    draw(context, text, x, y) {
      const left = Math.floor(x);
      const top = Math.floor(y);
      let pen = left;
      for (const code of codesOf(text)) {
        const glyph = this.glyphOf(code);
        if (!glyph) continue;
        for (const [dx, dy, length] of glyph.runs) context.fillRect(pen + dx, top + dy, length, 1);
        pen += glyph.advance;
      }
      return pen - left;
    }
  }

  const loaded = new Map();  // size code -> Font, made when first asked for

  function fontFor(sizeCode) {
    if (sizeCode === 0) return null;
    const code = sizeCode >= 1 && sizeCode <= fonts.sizes.length ? sizeCode : kDefaultSizeCode;
    if (!loaded.has(code)) loaded.set(code, new Font(fonts.sizes[code - 1]));
    return loaded.get(code);
  }

  return {fontFor, codesOf, symbols: fonts.symbols};
});
