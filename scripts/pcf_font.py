"""Reads an X11 bitmap font in the PCF format (gzip-compressed or not).

read_pcf(path) gives {"ascent", "descent", "properties": {name: value},
"glyphs": {code point: Glyph}} for the code points the font encodes (its
CHARSET_REGISTRY decides what they are: ISO10646 is Unicode, ISO8859 is
Latin-1; both agree below 256).

A PCF file is a table of contents followed by tables; each table opens with
its own format word, which gives the byte order of its integers, the bit
order and padding of its bitmaps, and whether its metrics are compressed.
"""

import gzip
import struct

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3

NO_GLYPH = 0xFFFF


class Glyph:
    """A glyph's metrics (as in the font: bearings from the origin, ascent
    above the baseline) and its rows of ink, each a list of 0 and 1 of the
    ink box's width."""

    def __init__(self, left, right, advance, ascent, descent, rows):
        self.left = left
        self.right = right
        self.advance = advance
        self.ascent = ascent
        self.descent = descent
        self.rows = rows


class _Table:
    def __init__(self, data, offset):
        self.data = data
        (self.format,) = struct.unpack_from("<i", data, offset)
        self.at = offset + 4
        self.order = ">" if self.format & PCF_BYTE_MSB else "<"

    def read(self, code):
        value = struct.unpack_from(self.order + code, self.data, self.at)
        self.at += struct.calcsize(self.order + code)
        return value if len(value) > 1 else value[0]


def _tables(data):
    if data[:4] != b"\x01fcp":
        raise ValueError("not a PCF font")
    (count,) = struct.unpack_from("<i", data, 4)
    tables = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
        tables[kind] = offset
    return tables


def _properties(data, offset):
    table = _Table(data, offset)
    count = table.read("i")
    entries = [table.read("ibi") for _ in range(count)]
    table.at += (4 - count % 4) % 4
    size = table.read("i")
    strings = data[table.at:table.at + size]

    def text(at):
        return strings[at:strings.index(b"\0", at)].decode("latin-1")

    return {text(name): text(value) if is_string else value
            for name, is_string, value in entries}


def _metrics(data, offset):
    table = _Table(data, offset)
    if table.format & PCF_COMPRESSED_METRICS:
        count = table.read("h")
        return [tuple(b - 0x80 for b in table.read("5B")) for _ in range(count)]
    count = table.read("i")
    return [table.read("5hH")[:5] for _ in range(count)]


def _accelerators(data, offset):
    table = _Table(data, offset)
    table.at += 8  # the flags: no overlap, constant metrics, ...
    return table.read("ii")


def _encodings(data, offset):
    table = _Table(data, offset)
    first2, last2, first1, last1, _default = table.read("hhhhh")
    codes = {}
    for byte1 in range(first1, last1 + 1):
        for byte2 in range(first2, last2 + 1):
            index = table.read("H")
            if index != NO_GLYPH:
                codes[(byte1 << 8) | byte2] = index
    return codes


def _reverse_bits(byte):
    return int("{:08b}".format(byte)[::-1], 2)


def _bitmaps(data, offset, metrics):
    table = _Table(data, offset)
    count = table.read("i")
    offsets = [table.read("i") for _ in range(count)]
    table.at += 16  # the bitmaps' sizes for the four paddings
    start = table.at
    pad = 1 << (table.format & 3)
    unit = 1 << ((table.format >> 4) & 3)
    bits_msb = bool(table.format & PCF_BIT_MSB)
    bytes_msb = bool(table.format & PCF_BYTE_MSB)
    glyph_rows = []
    for index, (left, right, _advance, ascent, descent) in enumerate(metrics):
        width = right - left
        stride = ((width + 7) // 8 + pad - 1) // pad * pad
        rows = []
        for y in range(ascent + descent):
            at = start + offsets[index] + y * stride
            row = bytearray(data[at:at + stride])
            if not bits_msb:
                row = bytearray(_reverse_bits(b) for b in row)
            if bits_msb != bytes_msb and unit > 1:
                for i in range(0, stride, unit):
                    row[i:i + unit] = row[i:i + unit][::-1]
            rows.append([(row[x // 8] >> (7 - x % 8)) & 1 for x in range(width)])
        glyph_rows.append(rows)
    return glyph_rows


def read_pcf(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as file:
        data = file.read()
    tables = _tables(data)
    metrics = _metrics(data, tables[PCF_METRICS])
    rows = _bitmaps(data, tables[PCF_BITMAPS], metrics)
    accelerators = tables.get(PCF_BDF_ACCELERATORS, tables.get(PCF_ACCELERATORS))
    ascent, descent = _accelerators(data, accelerators)
    glyphs = {}
    for code, index in _encodings(data, tables[PCF_BDF_ENCODINGS]).items():
        left, right, advance, glyph_ascent, glyph_descent = metrics[index]
        glyphs[code] = Glyph(left, right, advance, glyph_ascent, glyph_descent, rows[index])
    return {"ascent": ascent, "descent": descent,
            "properties": _properties(data, tables[PCF_PROPERTIES]), "glyphs": glyphs}
