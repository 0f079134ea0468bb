#!/usr/bin/python3
"""Reads a protected workbook independently of the program and prints "key<TAB>value" lines.

usage: zascita_preberi.py FILE PASSWORD [CELL ...]   the sheet, its protection and ranges
       zascita_preberi.py --hash PASSWORD SALT SPIN  Excel's SHA-512 password hash (hashlib)
"""
import base64
import hashlib
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def out(key, value):
    print(f"{key}\t{value!s}".replace("\n", "\\n"))


def spin_hash(password, salt_b64, spin):
    h = hashlib.sha512(base64.b64decode(salt_b64) + password.encode("utf-16-le")).digest()
    for i in range(spin):
        h = hashlib.sha512(h + i.to_bytes(4, "little")).digest()
    return base64.b64encode(h).decode()


def ranges(path, title):
    # openpyxl drops the allowed-edit ranges, so they are read from the sheet's XML.
    with zipfile.ZipFile(path) as z:
        book = ET.fromstring(z.read("xl/workbook.xml"))
        rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
        rid = next(s.get(REL) for s in book.findall("m:sheets/m:sheet", NS) if s.get("name") == title)
        target = next(r.get("Target") for r in rels if r.get("Id") == rid)
        sheet = ET.fromstring(z.read("xl/" + target.lstrip("/").removeprefix("xl/")))
        return [(r.get("name"), r.get("sqref"))
                for r in sheet.findall("m:protectedRanges/m:protectedRange", NS)]


def main():
    if sys.argv[1] == "--hash":
        print(spin_hash(sys.argv[2], sys.argv[3], int(sys.argv[4])))
        return
    import openpyxl

    path, password, cells = sys.argv[1], sys.argv[2], sys.argv[3:]
    ws = openpyxl.load_workbook(path).active
    out("title", ws.title)
    p = ws.protection
    out("protection.sheet", int(bool(p.sheet)))
    out("protection.algorithm", p.algorithmName)
    out("protection.spin", p.spinCount)
    out("protection.salt", p.saltValue)
    out("protection.hash", p.hashValue)
    verified = bool(p.hashValue) and spin_hash(password, p.saltValue, int(p.spinCount)) == p.hashValue
    out("protection.verified", int(verified))
    out("ranges", " ".join(f"{name}={sqref}" for name, sqref in ranges(path, ws.title)))
    for k in cells:
        c = ws[k]
        out(f"{k}.value", c.value)
        fill = c.fill.fgColor.rgb if c.fill.fill_type and c.fill.fgColor.type == "rgb" else ""
        out(f"{k}.fill", f"{c.fill.fill_type}/{fill}")
        out(f"{k}.locked", int(bool(c.protection.locked)))


if __name__ == "__main__":
    main()
