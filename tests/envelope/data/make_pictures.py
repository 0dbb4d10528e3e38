#!/usr/bin/env python3
"""Writes the small GIF, EMF and WMF pictures the picture tests load.

Each shows a black rectangle on white, 40 units wide and 20 high, so that a
test can check the loaded picture's proportions and colours. BMP, ICO, JPEG
and PNG fixtures are written by the tests themselves through Qt.

Two damaged metafiles show what the converters must not be trusted with:
stretchdib-zero-header.wmf holds a STRETCHDIB record whose bitmap header
size is 0, on which libwmf loops for ever; description-beyond-header.emf
has a description whose offset points past its header record and file."""
import struct
from pathlib import Path

here = Path(__file__).resolve().parent


def gif(width=40, height=20):
    # Left half black (index 1), right half white (index 0).
    pixels = [1 if x < width // 2 else 0 for y in range(height) for x in range(width)]
    # Three-bit LZW codes: a clear code before every two literals keeps the
    # decoder's table (and so the code size) from growing.
    codes = []
    for i in range(0, len(pixels), 2):
        codes.append(4)
        codes.extend(pixels[i:i + 2])
    codes.append(5)
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    blocks = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\xff\xff\xff\x00\x00\x00"
            + b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02" + bytes(blocks) + b"\x00\x3b")


def record(function, *params):
    return struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dh" % len(params), *params)


def placeable_wmf(body):
    body = body + record(0x0000)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 2, 64, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 400, 200, 1440, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", placeable):
        checksum ^= w
    return placeable + struct.pack("<H", checksum) + header + body


def stretchdib_zero_header_wmf():
    width, height = 4, 4
    # BITMAPINFOHEADER with biSize 0 instead of 40, then 24-bit pixels.
    info = struct.pack("<IiiHHIIiiII", 0, width, height, 1, 24, 0, 0, 0, 0, 0, 0)
    pixels = bytes(((width * 3 + 3) // 4 * 4) * height)
    # Raster operation SRCCOPY, colour usage, source height, width, y, x,
    # destination height, width, y, x.
    params = struct.pack("<IHhhhhhhhh", 0x00CC0020, 0, height, width, 0, 0, 200, 400, 0, 0)
    data = params + info + pixels
    stretchdib = struct.pack("<IH", 3 + len(data) // 2, 0x0F43) + data
    return placeable_wmf(record(0x020B, 0, 0) + record(0x020C, 200, 400) + stretchdib)


def wmf():
    body = (record(0x020B, 0, 0)                       # SetWindowOrg
            + record(0x020C, 200, 400)                 # SetWindowExt: 400 x 200
            + struct.pack("<IHHIH", 7, 0x02FC, 0, 0x00FFFFFF, 0)  # white brush
            + record(0x012D, 0)
            + record(0x041B, 200, 400, 0, 0)           # whole picture white
            + struct.pack("<IHHIH", 7, 0x02FC, 0, 0x00000000, 0)  # black brush
            + record(0x012D, 1)
            + record(0x041B, 200, 200, 0, 0)           # left half black
            + record(0x0000))
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 2, 7, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 400, 200, 1440, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", placeable):
        checksum ^= w
    return placeable + struct.pack("<H", checksum) + header + body


def emf(description_chars=0, description_offset=0):
    records = []
    def rec(kind, payload):
        records.append(struct.pack("<II", kind, 8 + len(payload)) + payload)
    rec(39, struct.pack("<IIII", 1, 0, 0x00FFFFFF, 0))  # CreateBrushIndirect 1: white
    rec(37, struct.pack("<I", 1))                      # SelectObject
    rec(43, struct.pack("<iiii", 0, 0, 400, 200))      # Rectangle: whole picture
    rec(39, struct.pack("<IIII", 2, 0, 0x00000000, 0)) # CreateBrushIndirect 2: black
    rec(37, struct.pack("<I", 2))
    rec(43, struct.pack("<iiii", 0, 0, 200, 200))      # left half
    rec(14, struct.pack("<III", 0, 16, 20))            # EOF
    body = b"".join(records)
    header_size = 88
    total = header_size + len(body)
    header = struct.pack("<II4i4iIIIIHHIIIiiii", 1, header_size, 0, 0, 400, 200, 0, 0, 10583, 5291,
                         0x464D4520, 0x10000, total, len(records) + 1, 3, 0, description_chars,
                         description_offset, 0, 1024, 768, 270, 203)
    return header + body


(here / "logo.gif").write_bytes(gif())
(here / "logo.wmf").write_bytes(wmf())
(here / "logo.emf").write_bytes(emf())
(here / "stretchdib-zero-header.wmf").write_bytes(stretchdib_zero_header_wmf())
(here / "description-beyond-header.emf").write_bytes(emf(description_chars=64, description_offset=0x7FFFFF00))
