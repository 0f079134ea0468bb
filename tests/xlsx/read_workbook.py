#!/usr/bin/python3
"""Reads a workbook with openpyxl (and its XML with the standard library where openpyxl does
not look) and prints what it finds as "key<TAB>value" lines, for the C++ tests to compare.

usage: read_workbook.py FILE [PASSWORD]
"""
import base64
import hashlib
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.styles.colors import COLOR_INDEX

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def out(key, value):
    print(f"{key}\t{value!s}".replace("\n", "\\n"))


def color(c):
    if c is None:
        return ""
    if c.type == "indexed":
        return f"indexed:{c.indexed}:{COLOR_INDEX[c.indexed] if c.indexed < len(COLOR_INDEX) else ''}"
    if c.type == "rgb":
        return f"rgb:{c.rgb}"
    return f"{c.type}:{c.value}"


def spin_hash(password, salt_b64, spin):
    h = hashlib.sha512(base64.b64decode(salt_b64) + password.encode("utf-16-le")).digest()
    for i in range(spin):
        h = hashlib.sha512(h + i.to_bytes(4, "little")).digest()
    return base64.b64encode(h).decode()


def main():
    path = sys.argv[1]
    wb = openpyxl.load_workbook(path)
    ws = wb.active
    out("title", ws.title)
    out("max_row", ws.max_row)
    out("max_column", ws.max_column)
    out("freeze", ws.freeze_panes)
    out("merged", " ".join(sorted(str(r) for r in ws.merged_cells.ranges)))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            k = c.coordinate
            out(f"{k}.value", c.value)
            out(f"{k}.type", c.data_type)
            out(f"{k}.format", c.number_format)
            out(f"{k}.bold", int(bool(c.font.b)))
            out(f"{k}.size", c.font.sz)
            out(f"{k}.fill", f"{c.fill.fill_type}/{color(c.fill.fgColor)}")
            out(f"{k}.halign", c.alignment.horizontal)
            out(f"{k}.valign", c.alignment.vertical)
            out(f"{k}.wrap", int(bool(c.alignment.wrap_text)))
            b = c.border
            out(f"{k}.border", "/".join(str(s.style) for s in (b.left, b.right, b.top, b.bottom)))
    for letter, dim in ws.column_dimensions.items():
        if dim.width:
            out(f"width.{letter}", round(dim.width, 4))
    for index, dim in ws.row_dimensions.items():
        if dim.height:
            out(f"height.{index}", dim.height)
    ps = ws.page_setup
    out("page.orientation", ps.orientation)
    out("page.paperSize", ps.paperSize)
    out("page.fitToWidth", ps.fitToWidth)
    out("page.fitToHeight", ps.fitToHeight)
    out("page.fitToPage", int(bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage)))
    out("page.centered", int(bool(ws.print_options.horizontalCentered)))
    out("page.titleRows", ws.print_title_rows)
    p = ws.protection
    out("protection.sheet", int(bool(p.sheet)))
    out("protection.algorithm", p.algorithmName)
    out("protection.spin", p.spinCount)
    if len(sys.argv) > 2 and p.hashValue:
        out("protection.verified", int(spin_hash(sys.argv[2], p.saltValue, int(p.spinCount)) == p.hashValue))
    # openpyxl drops the allowed-edit ranges, so they are read from the sheet's XML.
    with zipfile.ZipFile(path) as z:
        sheet_path = None
        rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
        book = ET.fromstring(z.read("xl/workbook.xml"))
        rid = book.find("m:sheets/m:sheet", NS).get(
            "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id")
        for r in rels:
            if r.get("Id") == rid:
                sheet_path = "xl/" + r.get("Target").lstrip("/").removeprefix("xl/")
        sheet = ET.fromstring(z.read(sheet_path))
        for r in sheet.findall("m:protectedRanges/m:protectedRange", NS):
            out(f"range.{r.get('name')}", r.get("sqref"))
        out("zip.test", z.testzip() or "ok")


if __name__ == "__main__":
    main()
