// Paints a panel as the remote's screen showed it, onto a canvas 2D context
// of the screen's size, from the panel's boxes as the worker gives them:
//
//   cfgshowScreenPainter.paint(context, {width, height, boxes, icons,
//                                        pressed, fontFor, symbols})
//
// boxes: frames and buttons in entry order ({type, x, y, width, height,
// name, fontSize, textOptions, colours, and a frame's icon and children, a
// button's active and icons; a button's icons and colours hold one of each
// of its four states, in the order inactive unselected, inactive selected,
// active unselected, active selected}); icons: {address: {width, height, coloured,
// pixels}} (pixels base64, a byte a pixel); pressed: the index of the button
// shown pressed, or null; fontFor and symbols: those of bitmap_text.js.
//
// The screen is white. Entries are drawn in order, later ones over earlier
// ones; a frame draws its picture (or fills its box with its background),
// its label, then its own entries at positions relative to it, everything
// clipped to its box; a button draws the picture of the state it shows (or
// fills its box), then its label clipped to its box. A box is its picture's
// size where it has one, else the record's. Labels are centred (or aligned
// left or right by the text options), a line at a time, in the state's
// foreground colour; integer halves round toward zero.
"use strict";
(function(root, factory) {
  if (typeof module === "object" && module.exports) module.exports = factory();
  else root.cfgshowScreenPainter = factory();
})(typeof self !== "undefined" ? self : this, () => {
  const kScreenRgb = "#ffffff";
  const kGreyLevels = [[0, 0, 0], [80, 80, 80], [176, 176, 176], [255, 255, 255]];
  // Palette entries past the 6 x 6 x 6 cube: blues and mauves, then greys.
  const kPaletteTail = [
    [192, 208, 240], [144, 176, 240], [112, 144, 208], [80, 112, 208], [48, 96, 224],
    [64, 80, 224], [32, 64, 192], [32, 48, 176], [160, 160, 208], [112, 112, 160],
    [80, 80, 144], [48, 64, 144], [48, 48, 128], [32, 32, 112], [16, 16, 112], [16, 16, 80],
    [208, 176, 208], [176, 144, 176], [144, 128, 144], [160, 128, 160], [144, 128, 144],
    [144, 112, 144], [128, 112, 128], [128, 96, 128],
  ];
  const kCubeSide = 6;
  const kCubeStep = 51;
  const kCubeEntries = kCubeSide * kCubeSide * kCubeSide;
  const kTailEntries = kPaletteTail.length;
  const kGreyRampStart = 255;
  const kGreyRampStep = 16;
  const kAlignLeft = 1;
  const kAlignRight = 2;

  function paletteRgb(index) {
    if (index < kCubeEntries) {
      return [index % kCubeSide, Math.floor(index / kCubeSide) % kCubeSide,
              Math.floor(index / (kCubeSide * kCubeSide))].map((step) => step * kCubeStep);
    }
    if (index < kCubeEntries + kTailEntries) return kPaletteTail[index - kCubeEntries];
    // 255, then 240 down to 16 in steps of 16.
    const step = index - kCubeEntries - kTailEntries;
    const grey = step === 0 ? kGreyRampStart : kGreyRampStart + 1 - kGreyRampStep * step;
    return [grey, grey, grey];
  }

  const kPalette = Array.from({length: 256}, (unused, index) => paletteRgb(index));

  // The screen's pictures, as canvases made once per icon.
  function pictureOf(icon) {
    if (icon.canvas) return icon.canvas;
    if (icon.width === 0 || icon.height === 0) return null;
    const bytes = Uint8Array.from(atob(icon.pixels), (character) => character.charCodeAt(0));
    const canvas = typeof OffscreenCanvas !== "undefined"
        ? new OffscreenCanvas(icon.width, icon.height)
        : Object.assign(document.createElement("canvas"), {width: icon.width,
                                                           height: icon.height});
    const context = canvas.getContext("2d");
    const image = context.createImageData(icon.width, icon.height);
    const table = icon.coloured ? kPalette : kGreyLevels;
    for (let i = 0; i < bytes.length; ++i) {
      const rgb = table[icon.coloured ? bytes[i] : bytes[i] & 3];
      image.data.set([rgb[0], rgb[1], rgb[2], 255], i * 4);
    }
    context.putImageData(image, 0, 0);
    icon.canvas = canvas;
    return canvas;
  }

  // Child entries and record sizes are signed 16-bit values.
  function signed(value) {
    return value >= 0x8000 ? value - 0x10000 : value;
  }

  // The label's lines, each a string or an array of label bytes (a glyph's
  // name stands for its byte); empty lines are dropped.
  function labelLines(name, symbols) {
    if (name === null || name === undefined) return [];
    if (Object.prototype.hasOwnProperty.call(symbols, name)) return [[symbols[name]]];
    return name.split("\n").filter((line) => line !== "");
  }

  function clipTo(context, box) {
    context.beginPath();
    context.rect(box.x, box.y, Math.max(0, box.width), Math.max(0, box.height));
    context.clip();
  }

  function drawLabel(context, scene, element, box, colour) {
    const font = element.fontSize === 0 ? null : scene.fontFor(element.fontSize);
    const lines = labelLines(element.name, scene.symbols);
    if (!font || lines.length === 0) return;
    context.fillStyle = colour;
    const top = box.y + Math.trunc((box.height - lines.length * font.lineHeight) / 2);
    const align = element.textOptions & 3;
    lines.forEach((text, i) => {
      const width = font.widthOf(text);
      const x = align === kAlignLeft ? box.x
          : align === kAlignRight ? box.x + box.width - width
          : box.x + Math.trunc((box.width - width) / 2);
      font.draw(context, text, x, top + i * font.lineHeight);
    });
  }

  // The element's picture and box: its picture's size where it has one.
  function placed(scene, element, at, iconAddress) {
    const icon = iconAddress === null ? null : scene.icons[iconAddress] || null;
    return {icon, box: icon ? {x: at.x, y: at.y, width: icon.width, height: icon.height}
                            : {x: at.x, y: at.y, width: signed(element.width),
                               height: signed(element.height)}};
  }

  function drawBackground(context, icon, box, background) {
    if (icon) {
      const picture = pictureOf(icon);
      if (picture) context.drawImage(picture, box.x, box.y);
    } else if (box.width > 0 && box.height > 0) {
      context.fillStyle = background;
      context.fillRect(box.x, box.y, box.width, box.height);
    }
  }

  // The state a button shows: active when it has actions, selected while it
  // is pressed.
  function stateOf(button, pressed) {
    return (button.active ? 2 : 0) + (pressed ? 1 : 0);
  }

  function paintEntries(context, scene, boxes, origin) {
    for (const element of boxes) {
      const at = {x: origin.x + signed(element.x), y: origin.y + signed(element.y)};
      if (element.type === "frame") {
        const {icon, box} = placed(scene, element, at, element.icon);
        context.save();
        clipTo(context, box);
        drawBackground(context, icon, box, element.colours.background);
        drawLabel(context, scene, element, box, element.colours.foreground);
        paintEntries(context, scene, element.children || [], at);
        context.restore();
      } else {
        const state = stateOf(element, element.index === scene.pressed);
        const {icon, box} = placed(scene, element, at, element.icons[state]);
        drawBackground(context, icon, box, element.colours.background[state]);
        context.save();
        clipTo(context, box);
        drawLabel(context, scene, element, box, element.colours.foreground[state]);
        context.restore();
      }
    }
  }

  function paint(context, scene) {
    context.save();
    context.fillStyle = kScreenRgb;
    context.fillRect(0, 0, scene.width, scene.height);
    paintEntries(context, scene, scene.boxes, {x: 0, y: 0});
    context.restore();
  }

  return {paint, stateOf, paletteRgb};
});
