#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets (run once; the seeds are kept)."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def field(text, width):
    return text.encode("cp1252")[:width].ljust(width, b" ")


def address(name, full, barcode="", tagline="", cats="*"):
    return field(name, 50) + field(full, 200) + field(barcode, 12) + field(tagline, 50) + field(cats, 10)


put("address_file", "two-records", address("Doe, Jane", "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704", "62704")
    + address("Acme", "Acme\r\n1 Main St\r\nAnytown, ST 12345-6789", "12345-6789", "Thanks", "*AB"))
put("address_file", "deleted-and-cut", b"\x00" + address("x", "y")[1:] + address("Caf\xe9", "z")[:100])
put("address_file", "empty", b"")


def definition(name, printer, size, source, orientation, height, width, x=0.25, y=0.25, mx=4.0, my=2.0):
    rec = bytearray(b" " * 394)
    rec[0:30] = field(name, 30)
    rec[30:250] = field(printer, 220)
    rec[250:252] = struct.pack("<h", size)
    rec[252:322] = field("Envelope #10", 70)
    rec[322:324] = struct.pack("<h", source)
    rec[324:354] = field("Envelope Feeder", 30)
    rec[354:356] = struct.pack("<h", orientation)
    rec[356:372] = struct.pack("<ffff", height, width, 0.0, 0.0)
    rec[372:374] = struct.pack("<h", -1)
    rec[374:382] = struct.pack("<ff", x, y)
    rec[382:384] = struct.pack("<h", 0)
    rec[384:392] = struct.pack("<ff", mx, my)
    rec[392:394] = struct.pack("<h", -1)
    return bytes(rec)


put("definitions_file", "two-definitions",
    definition("COM-10", "HP LaserJet", 20, 5, 2, 4.125, 9.5) + definition("Monarch", "[Ask Each Time]", 37, 0, 1, 3.875, 7.5))
put("definitions_file", "odd-sizes",
    definition("nan", "p", 20, 5, 2, float("nan"), float("inf")) + definition("neg", "p", 0, 0, 0, -1.0, 1e-40)[:200])

put("categories_file", "lines", b"Clients\r\n\r\nTax Preparers\r\n \t \r\nVendors")
put("categories_file", "long-lines", b"\xff" * 300 + b"\r\n" * 30)

put("settings", "typical", "\n".join([
    "Default/Height=5775", "Default/Width=7065", "Default/BarCodePos=2", "Default/LogoPosOption=3",
    "Default/LogoSetHeight=0.75", "Default/LogoTransparency=40", "Default/RetAddr=Acme\fAnytown, ST 12345",
    "Font1/Name=Arial", "Font1/Size=12", "Font3/Italic=True", "Update/LastUpdateCheck=01/01/2000",
]).encode())
put("settings", "out-of-range", "\n".join([
    "Default/Height=1e300", "Default/Width=-1e30", "Default/LogoPosOption=-3", "Default/LogoTaglineOption=42",
    "Font2/Size=100000", "Default/ListFontSize=nan", "Update/AutoUpdate=99999999999", "Update/LastUpdateCheck=13/45/0",
]).encode())
