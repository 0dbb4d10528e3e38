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

put("printer_prefs", "two-settings", b"# Tolvane printer preferences\nMediaType=Envelope\nResolution=600dpi\n")
put("printer_prefs", "control-characters", b"# Tolvane printer preferences\r\nMediaType=Env\x1b[2Jelope\r\n=x\r\n")
put("usps_replies", "webtools-address", b"<?xml version=\"1.0\"?><AddressValidateResponse><Address ID=\"0\"><Address2>123 MAIN ST</Address2><City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5><Zip4>6789</Zip4></Address></AddressValidateResponse>")
put("usps_replies", "addresses-json", b'{"address":{"streetAddress":"123 MAIN ST","city":"ANYTOWN","state":"ST","ZIPCode":"12345","ZIPPlus4":"6789"}}')
put("usps_replies", "token-json", b'{"access_token":"abc","token_type":"Bearer","expires_in":"28799"}')
put("usps_replies", "four-line-address", b"ACME INC\r\nATTN BILLING\r\n123 MAIN ST\r\nANYTOWN, ST 12345")
# Pictures: the first byte picks the kind the file claims to be.
for kind, picture in [(0, "logo.emf"), (1, "logo.wmf"), (4, "logo.gif"), (0, "description-beyond-header.emf"),
                      (1, "stretchdib-zero-header.wmf")]:
    with open(os.path.join(here, "..", "tests", "envelope", "data", picture), "rb") as f:
        put("pictures", picture, bytes([kind]) + f.read())
put("csv_import", "export-file", b'"DISPLAY_NAME","FULL_ADDRESS","POSTNET_BARCODE","ENV_TAGLINE","CATEGORY"\r\n"Smith, John","John Smith/n1 Main St/nAnytown, ST 12345","","","*"\r\n')
put("csv_import", "spreadsheet-lf", b'First,Last,Street,City,State,Zip\nJane,"Doe, Jr.",2 Oak Ave,Springfield,IL,62704\n')
put("csv_import", "utf8-letters", "Name,City\r\nZo\u00eb M\u00fcller,K\u00f6ln\r\n".encode("utf-8"))
put("update_version", "version-file", b"Version=4.10.0.1\r\nChanges=Faster printing./nNew import.\r\n")
put("update_version", "first-line-key", b"Version=4.9.0.5")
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


def bill_fields(fields, header=16, length_at=4):
    out = b""
    for text in fields:
        h = bytearray(b"\x01" * header)
        h[length_at] = len(text)
        out += bytes(h) + text
    return out


head = b"ACME PARTNERS".ljust(32) + b"PTR22" + b"   "
k1 = b"\x00MEFHEADR1065K_1" + struct.pack("<HH", 2700, 700) + bytes([7]) + b"\x7f" * 19 + b"ANN LEE" \
    + struct.pack("<HH", 2900, 700) + bytes([6]) + b"\x7f" * 11 + b"1 A ST" \
    + struct.pack("<HH", 3000, 700) + bytes([6]) + b"\x7f" * 11 + b"AUSTIN"
put("drake_print_file", "bill-and-k1", head + b"\x00\x00BILL" + bill_fields(
    [b"<BITMAP=LOGO>", b"ACME PARTNERS", b"5 PINE RD", b"AUSTIN TX 787011234", b"(555) 123-4567"]) + b"Invoice Date:" + k1)
put("drake_print_file", "k1-key-at-end", head + k1[:-8] + struct.pack("<HH", 3000, 700))
letter_marker = b"\\cellx9990 \r\n\\pard\\intbl"
put("drake_print_file", "letter-2019", head + b"\x00\x00BILLLETTER  {\\rtf1 " + letter_marker + b" x\\cell " + letter_marker
    + b" JOHN SMITH\\par\r\n\\f1 12 ELM ST\\par\r\nSPRINGFIELD, IL  62701\\cell ")

efile = (b"BeginProduct     1065 EFILE\r\nAttribute returnVersion=2023v1.0\r\nBeginManifest\r\n\tName=ACME\r\n"
         b"AddGroup Filer\r\nAddGroup ForeignAddress\r\n\tSet AddressLine1Txt=8 RUE ROYALE\r\n\tSet CityNm=Paris\r\n"
         b"\tSet ForeignPostalCd=75008\r\n\tSet CountryCd=FR\r\nEndGroup Filer\r\n"
         b"AddForm 1065K_1001\r\nAddGroup PartnerName\r\n\tSet BusinessNameLine1Txt=ANN\r\n\tSet AddressLine1Txt=1 A ST\r\n"
         b"\tSet CityNm=AUSTIN\r\nEndForm 1065K_1001\r\n"
         b"BeginPostingData\r\n\tPost SSN=123004567\r\n\tPost Name=ACME\r\n\tPost Addr1=%JOHN\r\n\tPost Addr2=1 STE STE 2\r\n")
put("drake_efile", "partnership-abroad", efile)
put("drake_efile", "cut-keys", efile[:-12] + b"\r\n\tPost SSN=")


def csm(first, last, zip_code, date=b"\x00\x00\x2f\xdc"):
    rec = bytearray(1022)
    rec[0:9] = b"123456789"
    rec[9:19] = b"SMITH JOHN"
    rec[99:103] = date
    rec[655:655 + len(first)] = first
    rec[676:676 + len(last)] = last
    rec[776:785] = b"12 ELM ST"
    rec[846:857] = b"SPRINGFIELD"
    rec[868:870] = b"IL"
    rec[870:870 + len(zip_code)] = zip_code
    return bytes(rec)


put("drake_tables", "csm-2015", b"\x03" + csm(b"JOHN", b"SMITH", b"627011234") + csm(b"", b"", b"", b"\x00\x00\x20\xbf")[:700])
put("drake_tables", "client-txt", b"\x01TP_FIRSTNAME,TP_LASTNAME,TP_SOCIAL\r\nJOHN,SMITH,123456789,,MARY,,,,,\"1 A, B\",X,TX,78701\r\nSHORT")
filing = bytearray(b" " * 425)
filing[0:3] = b"IRS"
filing[3:7] = b"\x01\x00\x01\x01"
filing[50:58] = b"TX OK NM"
filing[200:206] = b"DEPT 1"
filing[305:311] = b"AUSTIN"
filing[327:329] = b"TX"
filing[329:334] = b"73301"
put("drake_tables", "filing-2024", b"\x05" + bytes(filing) * 2 + bytes(filing)[:100])
