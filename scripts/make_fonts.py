#!/usr/bin/env python3
"""Makes web/bitmap_fonts.js, the page's label fonts, from Debian's Adobe
Helvetica bitmap fonts (xfonts-75dpi, xfonts-100dpi), and draws the remote's
symbol glyphs for it.

Run by hand when the fonts or the symbols change, and commit its output:

    scripts/make_fonts.py            writes web/bitmap_fonts.js
    scripts/make_fonts.py --show 8   prints the 8 pt font's glyphs as text

A label's byte is a glyph code: a font holds a glyph for each of the 256
codes. Codes that Windows-1252 gives a character take the Helvetica glyph of
that character; the sixteen codes that the remote draws as symbols (power,
play, ...) take the symbols drawn here; code 10 (the line feed) is a 1-pixel
blank; the rest have no glyph. Each of the file's six font sizes has its line
height; the Helvetica size for it is the one whose ink, accents and
descenders included, fits within that height, nearest in cap height to the
point size.
"""

import argparse
import base64
import json
import math
import os
import sys
import textwrap

sys.dont_write_bytecode = True  # no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcf_font  # noqa: E402

FONT_FOLDER = "/usr/share/fonts/X11"
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web",
                      "bitmap_fonts.js")
LICENCE = os.path.join(os.path.dirname(OUTPUT), "bitmap_fonts.LICENSE")
COPYRIGHT = "/usr/share/doc/xfonts-%s/copyright"

# The file's font size codes 1 to 6: points, line height in pixels, source.
SIZES = [
    (8, 14, "100dpi/helvR08.pcf.gz"),
    (10, 18, "75dpi/helvR14.pcf.gz"),
    (12, 23, "100dpi/helvR12.pcf.gz"),
    (14, 26, "100dpi/helvR14.pcf.gz"),
    (16, 29, "75dpi/helvR24.pcf.gz"),
    (18, 33, "100dpi/helvR18.pcf.gz"),
]

LINE_FEED = 0x0A

# The label bytes that the remote draws as a symbol, with the names that the
# listing gives them.
SYMBOLS = {
    0xA5: "Power Toggle", 0x86: "Stop", 0x85: "Pause", 0x87: "Play",
    0x89: "Reverse Play", 0xAB: "Eject", 0xA2: "Step Forward", 0xBE: "Step Back",
    0xBA: "Track Forwards", 0xAA: "Track Back", 0xA0: "Scan Back", 0xB3: "Scan Forward",
    0xA7: "Down Arrow", 0xAC: "Up Arrow", 0x95: "Left Arrow", 0x97: "Right Arrow",
}


# ---- The symbols ------------------------------------------------------------
#
# Each symbol is drawn from shapes in a square of the font's cap height h,
# sitting on the baseline: a pixel is ink where its centre lies within a
# shape. Shapes are functions of the pixel centre (x, y), y down from the
# square's top, in pixels.

def triangle_right(left, top, width, height):
    """Its apex at the middle of its right side."""
    def inside(x, y):
        middle = top + height / 2
        return (top <= y <= top + height and
                0 <= x - left <= width * (1 - abs(y - middle) / (height / 2)))
    return inside


def triangle_left(left, top, width, height):
    right = triangle_right(left, top, width, height)
    return lambda x, y: right(2 * left + width - x, y)


def triangle_up(left, top, width, height):
    """Its apex at the middle of its top side."""
    def inside(x, y):
        centre = left + width / 2
        return top <= y <= top + height and abs(x - centre) <= width / 2 * (y - top) / height
    return inside


def triangle_down(left, top, width, height):
    up = triangle_up(left, top, width, height)
    return lambda x, y: up(x, 2 * top + height - y)


def rectangle(left, top, width, height):
    return lambda x, y: left <= x <= left + width and top <= y <= top + height


def power_sign(size, stroke):
    """A ring open at the top, with a bar down into the opening."""
    centre = size / 2
    outer = size / 2
    inner = outer - stroke
    bar = rectangle(centre - stroke / 2, 0, stroke, centre)

    def inside(x, y):
        distance = math.hypot(x - centre, y - centre)
        angle = math.degrees(math.atan2(x - centre, centre - y))  # 0 at the top
        on_ring = inner <= distance <= outer and abs(angle) > 40
        return on_ring or bar(x, y)
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def symbol_shapes(size):
    """The symbols of a square of this many pixels (an odd number, so that
    an arrow's point and a triangle's apex are one pixel): {code: (width,
    shape)}."""
    h = size
    stroke = max(1, round(h / 7))
    stem = max(1, round(h / 4))
    stem += (stem - h) % 2  # of the square's parity, centred in it
    bar = max(1, round(h / 5))
    wide = round(h * 0.8)    # a lone triangle
    narrow = round(h * 0.6)  # one of two triangles
    head = (h + 1) // 2      # an arrow's head
    pause_bar = max(1, round(h / 3))
    pause_gap = max(1, round(h / 5))
    pause = 2 * pause_bar + pause_gap
    eject_top = round(h * 0.6)
    eject_bar = max(1, round(h * 0.2))
    middle = (h - stem) / 2
    return {
        0x87: (wide, triangle_right(0, 0, wide, h)),
        0x89: (wide, triangle_left(0, 0, wide, h)),
        0x86: (h, rectangle(0, 0, h, h)),
        0x85: (pause, union(rectangle(0, 0, pause_bar, h),
                            rectangle(pause_bar + pause_gap, 0, pause_bar, h))),
        0xAB: (h, union(triangle_up(0, 0, h, eject_top),
                        rectangle(0, h - eject_bar, h, eject_bar))),
        0xA2: (wide + bar + 1, union(triangle_right(0, 0, wide, h),
                                     rectangle(wide + 1, 0, bar, h))),
        0xBE: (wide + bar + 1, union(rectangle(0, 0, bar, h),
                                     triangle_left(bar + 1, 0, wide, h))),
        0xB3: (2 * narrow, union(triangle_right(0, 0, narrow, h),
                                 triangle_right(narrow, 0, narrow, h))),
        0xA0: (2 * narrow, union(triangle_left(0, 0, narrow, h),
                                 triangle_left(narrow, 0, narrow, h))),
        0xBA: (2 * narrow + bar + 1, union(triangle_right(0, 0, narrow, h),
                                           triangle_right(narrow, 0, narrow, h),
                                           rectangle(2 * narrow + 1, 0, bar, h))),
        0xAA: (2 * narrow + bar + 1, union(rectangle(0, 0, bar, h),
                                           triangle_left(bar + 1, 0, narrow, h),
                                           triangle_left(bar + 1 + narrow, 0, narrow, h))),
        0xAC: (h, union(triangle_up(0, 0, h, head), rectangle(middle, head, stem, h - head))),
        0xA7: (h, union(triangle_down(0, h - head, h, head),
                        rectangle(middle, 0, stem, h - head))),
        0x95: (h, union(triangle_left(0, 0, head, h), rectangle(head, middle, h - head, stem))),
        0x97: (h, union(triangle_right(h - head, 0, head, h),
                        rectangle(0, middle, h - head, stem))),
        0xA5: (h, power_sign(h, stroke)),
    }


def symbol_glyph(width, shape, size, gap):
    rows = [[1 if shape(x + 0.5, y + 0.5) else 0 for x in range(width)] for y in range(size)]
    return pcf_font.Glyph(gap, gap + width, width + 2 * gap, size, 0, rows)


# ---- The fonts ----------------------------------------------------------------

def character_of(code):
    """The character of a label byte as the listing reads it (Windows-1252,
    with the five bytes it leaves out as the control characters of the same
    number), or None for a control code."""
    if code < 0x20 or code == 0x7F:
        return None
    try:
        return ord(bytes([code]).decode("cp1252"))
    except UnicodeDecodeError:
        return None


def glyphs_of(font, points):
    cap_height = font["properties"]["CAP_HEIGHT"]
    gap = max(1, round(cap_height / 8))
    symbol_size = cap_height - 1 + cap_height % 2
    symbols = symbol_shapes(symbol_size)
    glyphs = [None] * 256
    for code in range(256):
        character = character_of(code)
        if code in SYMBOLS:
            width, shape = symbols[code]
            glyphs[code] = symbol_glyph(width, shape, symbol_size, gap)
        elif code == LINE_FEED:
            glyphs[code] = pcf_font.Glyph(0, 0, 1, 0, 0, [])
        elif character is not None and character in font["glyphs"]:
            glyphs[code] = font["glyphs"][character]
        elif character is not None:
            raise SystemExit("%d pt: no glyph for U+%04X" % (points, character))
    return glyphs


def baseline_of(font, glyphs, line_height, points):
    """The baseline's row in the line: the font's own ascent and descent
    centred in the line, moved as little as keeps every glyph's ink in it."""
    ascent = max(g.ascent for g in glyphs if g is not None)
    descent = max(g.descent for g in glyphs if g is not None)
    if ascent + descent > line_height:
        raise SystemExit("%d pt: ink of %d rows in a line of %d" % (points, ascent + descent,
                                                                   line_height))
    centred = (line_height - font["ascent"] - font["descent"]) // 2 + font["ascent"]
    return min(max(centred, ascent), line_height - descent)


def packed_font(points, line_height, source):
    font = pcf_font.read_pcf(os.path.join(FONT_FOLDER, source))
    glyphs = glyphs_of(font, points)
    baseline = baseline_of(font, glyphs, line_height, points)
    metrics = []
    bits = []
    for glyph in glyphs:
        if glyph is None:
            metrics.extend([0, 0, 0, 0, 0])
            continue
        width = glyph.right - glyph.left
        height = glyph.ascent + glyph.descent
        metrics.extend([glyph.advance, glyph.left, baseline - glyph.ascent, width, height])
        for row in glyph.rows:
            bits.extend(row)
    bits.extend([0] * (-len(bits) % 8))
    data = bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    return {"points": points, "lineHeight": line_height, "baseline": baseline,
            "source": font["properties"]["FONT"], "metrics": metrics,
            "bits": base64.b64encode(data).decode("ascii")}, font


def notice_of(font):
    return font["properties"]["COPYRIGHT"].strip()


HEADER = """\
// The page's label fonts: for each of the file's six font sizes, a glyph for
// each of the 256 label bytes, drawn pixel for pixel by bitmap_text.js.
// Made by scripts/make_fonts.py from Debian's xfonts-75dpi and xfonts-100dpi
// (Adobe Helvetica); do not edit. The symbol glyphs are cfgshow's own.
//
%s
// Used under the permission notice in bitmap_fonts.LICENSE.
//
// {sizes: [{points, lineHeight, baseline (its row in the line), source,
//           metrics: 5 numbers a code (advance, left, top (row in the line),
//           width, height; all 0: no glyph), bits: base64 of the glyphs'
//           ink, row by row, one bit a pixel, high bit first}],
//  symbols: {name the listing gives it: code}}
"""


LICENCE_HEADER = """\
bitmap_fonts.js holds glyphs of the Adobe Helvetica bitmap fonts of the X
Window System, as Debian ships them in xfonts-75dpi and xfonts-100dpi
(font-adobe-75dpi, font-adobe-100dpi), converted by scripts/make_fonts.py.
Their notice follows. The symbol glyphs (power, play, stop, ...) are
cfgshow's own.

"""


def write_fonts():
    sizes = []
    notices = set()
    for points, line_height, source in SIZES:
        packed, font = packed_font(points, line_height, source)
        sizes.append(packed)
        notices.add(notice_of(font))
    if len(notices) != 1:
        raise SystemExit("the fonts carry different notices")
    data = {"sizes": sizes, "symbols": {name: code for code, name in sorted(SYMBOLS.items())}}
    with open(OUTPUT, "w", encoding="ascii") as out:
        notice = textwrap.wrap("The Helvetica glyphs: " + notices.pop(), 76)
        out.write(HEADER % "\n".join("// " + line for line in notice))
        out.write('"use strict";\n(function(fonts) {\n'
                  '  if (typeof module === "object" && module.exports) module.exports = fonts;\n'
                  '  else self.cfgshowBitmapFonts = fonts;\n})(')
        out.write(json.dumps(data, separators=(",", ":")))
        out.write(");\n")
    write_licence()


def write_licence():
    """The fonts' copyright and permission notice, as Debian ships it."""
    notices = []
    for folder in sorted({source.split("/")[0] for _, _, source in SIZES}):
        with open(COPYRIGHT % folder, encoding="utf-8") as file:
            text = file.read()
        start = text.index("font-adobe-%s:" % folder)
        end = text.index("\nfont-", start + 1)
        notices.append(text[start:end].split("\n", 1)[1].rstrip() + "\n")
    if len(set(notices)) != 1:
        raise SystemExit("the two packages carry different notices")
    with open(LICENCE, "w", encoding="utf-8") as out:
        out.write(LICENCE_HEADER + notices[0])


def show(points):
    for size_points, line_height, source in SIZES:
        if size_points != points:
            continue
        font = pcf_font.read_pcf(os.path.join(FONT_FOLDER, source))
        glyphs = glyphs_of(font, points)
        baseline = baseline_of(font, glyphs, line_height, points)
        for code, glyph in enumerate(glyphs):
            if glyph is None:
                continue
            print("code 0x%02X %s advance %d" % (code, SYMBOLS.get(code, ""), glyph.advance))
            top = baseline - glyph.ascent
            for y in range(line_height):
                row = glyph.rows[y - top] if 0 <= y - top < len(glyph.rows) else []
                line = [" "] * max(glyph.advance, glyph.right)
                for x, ink in enumerate(row):
                    if ink:
                        line[glyph.left + x] = "#"
                print("|" + "".join(line) + "|")
        return
    raise SystemExit("no %d pt font" % points)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--show", type=int, metavar="POINTS",
                        help="print that size's glyphs instead of writing the file")
    options = parser.parse_args()
    if options.show:
        show(options.show)
    else:
        write_fonts()


if __name__ == "__main__":
    main()
