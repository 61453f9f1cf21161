// A second painter of panels, for the page's test: written from the file
// format's painting rules, not from the page's code, it paints a panel of
// the JSON listing into an RGBA array that the test compares with the
// page's canvas pixel for pixel.
//
//   paintReference(listing, panel, fonts, pressed)  -> {width, height, rgba}
//
// fonts: the page's bitmap_fonts.js data (glyph metrics and ink); pressed:
// the button entry shown pressed (an object of the listing), or null.
"use strict";

// Grey levels 0 (black) to 3 (white) as the screen shows them.
const kGrey = [[0, 0, 0], [80, 80, 80], [176, 176, 176], [255, 255, 255]];

// The palette: a 6 x 6 x 6 cube of steps of 51 with red varying fastest,
// then 24 chosen blues and mauves, then 16 greys from white down.
const kChosen = ("192,208,240 144,176,240 112,144,208 80,112,208 48,96,224 64,80,224 " +
                 "32,64,192 32,48,176 160,160,208 112,112,160 80,80,144 48,64,144 " +
                 "48,48,128 32,32,112 16,16,112 16,16,80 208,176,208 176,144,176 " +
                 "144,128,144 160,128,160 144,128,144 144,112,144 128,112,128 128,96,128")
    .split(" ").map((triple) => triple.split(",").map(Number));
const kGreys = [255, 240, 224, 208, 192, 176, 160, 144, 128, 112, 96, 80, 64, 48, 32, 16];

function palette(index) {
  if (index < 216) {
    const r = index % 6;
    const g = Math.floor(index / 6) % 6;
    const b = Math.floor(index / 36);
    return [51 * r, 51 * g, 51 * b];
  }
  if (index < 240) return kChosen[index - 216];
  const grey = kGreys[index - 240];
  return [grey, grey, grey];
}

function rgbOf(text) {
  const value = parseInt(text.slice(1), 16);
  return [value >> 16, (value >> 8) & 255, value & 255];
}

function toSigned(value) {
  return value > 32767 ? value - 65536 : value;
}

// Windows-1252 as the listing reads label bytes: the character of each byte.
const kByteOf = new Map();
{
  const decoder = new TextDecoder("windows-1252");
  for (let byte = 0; byte < 256; ++byte) {
    const character = decoder.decode(Uint8Array.of(byte));
    if (!kByteOf.has(character)) kByteOf.set(character, byte);
  }
  // The five bytes that the code page leaves out stand for themselves.
  for (const byte of [0x81, 0x8D, 0x8F, 0x90, 0x9D]) kByteOf.set(String.fromCharCode(byte), byte);
}

// A font of the data: each code's advance and ink pixels.
function fontOf(size) {
  const bits = Buffer.from(size.bits, "base64");
  const glyphs = [];
  let bit = 0;
  for (let code = 0; code < 256; ++code) {
    const [advance, left, top, width, height] = size.metrics.slice(code * 5, code * 5 + 5);
    const ink = [];
    for (let row = 0; row < height; ++row) {
      for (let column = 0; column < width; ++column, ++bit) {
        if (bits[bit >> 3] & (0x80 >> (bit & 7))) ink.push([left + column, top + row]);
      }
    }
    glyphs.push({advance, ink});
  }
  return {lineHeight: size.lineHeight, glyphs};
}

class Screen {
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.rgba = new Uint8ClampedArray(width * height * 4).fill(255);
  }
  // A pixel, where it lies within the clip (a rectangle, right and bottom
  // excluded).
  set(x, y, rgb, clip) {
    if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) return;
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    const at = (y * this.width + x) * 4;
    this.rgba[at] = rgb[0];
    this.rgba[at + 1] = rgb[1];
    this.rgba[at + 2] = rgb[2];
    this.rgba[at + 3] = 255;
  }
}

function within(clip, box) {
  return {left: Math.max(clip.left, box.x), top: Math.max(clip.top, box.y),
          right: Math.min(clip.right, box.x + box.width),
          bottom: Math.min(clip.bottom, box.y + box.height)};
}

function paintReference(listing, panel, fontData, pressed = null) {
  const screen = new Screen(listing.header.screen_width, listing.header.screen_height);
  const icons = new Map(listing.icons.filter((icon) => icon.pixels !== null)
                                     .map((icon) => [icon.address, icon]));
  const fonts = fontData.sizes.map(fontOf);
  const everything = {left: 0, top: 0, right: screen.width, bottom: screen.height};

  // An element's picture and box: a picture's size replaces the record's.
  function boxOf(x, y, record, iconAddress) {
    const icon = iconAddress === null ? undefined : icons.get(iconAddress);
    if (icon) return {icon, box: {x, y, width: icon.width, height: icon.height}};
    return {icon: null, box: {x, y, width: toSigned(record.width), height: toSigned(record.height)}};
  }

  function picture(icon, box, clip) {
    const pixels = Buffer.from(icon.pixels, "base64");
    const coloured = icon.encoding === "colour256" || icon.encoding === "colour256-compressed";
    for (let i = 0; i < pixels.length; ++i) {
      const rgb = coloured ? palette(pixels[i]) : kGrey[pixels[i]];
      screen.set(box.x + (i % icon.width), box.y + Math.floor(i / icon.width), rgb, clip);
    }
  }

  function area(box, rgb, clip) {
    for (let y = box.y; y < box.y + box.height; ++y) {
      for (let x = box.x; x < box.x + box.width; ++x) screen.set(x, y, rgb, clip);
    }
  }

  function label(text, fontCode, options, box, rgb, clip) {
    if (text === null || fontCode === 0) return;
    const font = fonts[fontCode >= 1 && fontCode <= 6 ? fontCode - 1 : 0];
    const symbol = fontData.symbols[text];
    const lines = symbol !== undefined ? [[symbol]]
        : text.split("\n").filter((line) => line.length > 0)
              .map((line) => Array.from(line, (character) => kByteOf.get(character)));
    const top = box.y + Math.trunc((box.height - lines.length * font.lineHeight) / 2);
    lines.forEach((codes, row) => {
      const glyphs = codes.map((code) => font.glyphs[code]).filter(Boolean);
      const width = glyphs.reduce((sum, glyph) => sum + glyph.advance, 0);
      const align = options & 3;
      let pen = align === 1 ? box.x : align === 2 ? box.x + box.width - width
                                                  : box.x + Math.trunc((box.width - width) / 2);
      const y = top + row * font.lineHeight;
      for (const glyph of glyphs) {
        for (const [dx, dy] of glyph.ink) screen.set(pen + dx, y + dy, rgb, clip);
        pen += glyph.advance;
      }
    });
  }

  function entries(children, ox, oy, clip) {
    for (const child of children) {
      if (child.type === "unknown") continue;
      const x = ox + toSigned(child.x);
      const y = oy + toSigned(child.y);
      if (child.type === "frame") {
        const {icon, box} = boxOf(x, y, child, child.icon);
        const inside = within(clip, box);
        if (icon) picture(icon, box, inside);
        else area(box, rgbOf(child.colours.background), inside);
        label(child.name, child.font_size, child.text_options, box,
              rgbOf(child.colours.foreground), inside);
        entries(child.children, x, y, inside);
      } else {
        // The states in order: inactive, active, each unselected, selected.
        const state = (child.active ? 2 : 0) + (child === pressed ? 1 : 0);
        const {icon, box} = boxOf(x, y, child, child.icons[state]);
        if (icon) picture(icon, box, clip);
        else area(box, rgbOf(child.colours.background[state]), clip);
        label(child.name, child.font_size, child.text_options, box,
              rgbOf(child.colours.foreground[state]), within(clip, box));
      }
    }
  }

  entries(panel.children, 0, 0, everything);
  return screen;
}

module.exports = {paintReference};
