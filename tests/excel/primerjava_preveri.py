#!/usr/bin/python3
"""Checks a comparison workbook ("Primerjava ponudb") cell by cell against a computation of its
own from the bidders' base files: the lowest price of every item, each bidder's lot totals,
whole or partial lots, the places of the complete offers and the best offer of every lot.

usage: primerjava_preveri.py WORKBOOK BASE.baz...   (prints "ok ..." and exits 0, or the faults)
"""
import re
import sys
from decimal import Decimal

import openpyxl

GREEN = 42  # Excel's palette colour 35 (light green) as the file stores it


def tag(text, key):
    m = re.search(r"<%" + key + r"=(.*?)%>", text)
    return m.group(1) if m else ""


def read_base(path):
    data = open(path, "rb").read()
    head = data[:500].decode("cp1250")
    dol, col, rows = (int(tag(head, k)) for k in ("DOL", "COL", "ROW"))
    fields = {}
    for k in range(1, col + 1):
        pol = tag(data[k * 500:(k + 1) * 500].decode("cp1250"), "POL").split("#")
        fields[pol[0].strip().upper()] = (int(pol[2]), int(pol[3]))
    out = []
    for r in range(rows):
        row = data[(col + 1) * 500 + r * dol:(col + 1) * 500 + (r + 1) * dol].decode("cp1250")
        out.append({n: row[z - 1:z - 1 + d].strip() for n, (z, d) in fields.items()})
    return tag(head, "FIRMA").strip(), tag(head, "DS").strip(), out


def number(text):
    if not text:
        return None
    return Decimal(text.replace(".", "").replace(",", "."))


def offers(paths):
    bidders = []
    for p in paths:
        name, ds, rows = read_base(p)
        items = {}
        for r in rows:
            if not r["SKLOP_N"]:
                continue
            price = number(r.get("CENA_EM_NE_DDV_POP", "")) or number(r["CENA_EM_NE_DDV"])
            value = number(r["VRED_Z_DDV"])
            offered = price is not None and price > 0 and value is not None and value > 0
            items[(r["SKLOP"], r["SKLOP_N"])] = (price, value) if offered else None
        bidders.append((name, ds, rows, items))
    return bidders


class Check:
    def __init__(self):
        self.faults = []

    def eq(self, where, got, want):
        if isinstance(want, Decimal) or isinstance(got, float):
            ok = got is not None and want is not None and abs(Decimal(str(got)) - Decimal(want)) < Decimal("0.000001")
        else:
            ok = got == want
        if not ok:
            self.faults.append(f"{where}: {got!r}, expected {want!r}")


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    bidders = offers(sys.argv[2:])
    c = Check()
    c.eq("sheets", wb.sheetnames, ["Povzetek", "Sklopi", "Postavke"])
    c.eq("active sheet", wb.active.title, "Povzetek")
    for ws in wb.worksheets:
        c.eq(ws.title + " frozen", ws.freeze_panes, "A2")

    items = ws = wb["Postavke"]
    # Bidders by their caption: "<name>\nCena EM brez DDV".
    cols = {}
    for col in range(7, ws.max_column + 1, 2):
        cols[ws.cell(1, col).value.split("\n")[0]] = col
    c.eq("bidders on Postavke", sorted(cols), sorted(b[0] for b in bidders))
    order = [(r["SKLOP"], r["SKLOP_N"]) for r in bidders[0][2] if r["SKLOP_N"]]
    lots = {}
    for i, key in enumerate(order):
        row = i + 2
        c.eq(f"Postavke row {row} lot", str(ws.cell(row, 1).value), key[0])
        c.eq(f"Postavke row {row} item", ws.cell(row, 2).value, key[1])
        prices = [b[3][key][0] for b in bidders if b[3].get(key)]
        low = min(prices) if prices else None
        if low is None:
            c.eq(f"Postavke row {row} lowest", ws.cell(row, 6).value, None)
        else:
            c.eq(f"Postavke row {row} lowest", ws.cell(row, 6).value, low)
        lots.setdefault(key[0], []).append(key)
        for name, _, _, its in bidders:
            cell, value = ws.cell(row, cols[name]), ws.cell(row, cols[name] + 1)
            o = its.get(key)
            if o is None:
                c.eq(f"{cell.coordinate} (not offered)", (cell.value, value.value), (None, None))
                continue
            c.eq(f"{cell.coordinate} price", cell.value, o[0])
            c.eq(f"{value.coordinate} value", value.value, o[1])
            c.eq(f"{cell.coordinate} format", cell.number_format, "#,##0.0000")
            c.eq(f"{value.coordinate} format", value.number_format, "#,##0.00")
            marked = cell.fill.fill_type == "solid" and cell.fill.fgColor.indexed == GREEN and bool(cell.font.b)
            c.eq(f"{cell.coordinate} marked lowest", marked, o[0] == low)
    c.eq("Postavke rows", ws.max_row, len(order) + 1)

    ws = wb["Sklopi"]
    summary = wb["Povzetek"]
    total = Decimal(0)
    for i, (lot, keys) in enumerate(lots.items()):
        row = i + 2
        c.eq(f"Sklopi row {row} lot", str(ws.cell(row, 1).value), lot)
        c.eq(f"Sklopi row {row} items", ws.cell(row, 3).value, len(keys))
        sums, scope = {}, {}
        for name, _, _, its in bidders:
            got = [its[k][1] for k in keys if its.get(k)]
            sums[name] = sum(got, Decimal(0))
            scope[name] = "DA" if len(got) == len(keys) else "DELNO" if got else None
        complete = sorted(sums[n] for n in sums if scope[n] == "DA")
        for b, (name, ds, _, _) in enumerate(bidders):
            col = 4 + 3 * b
            c.eq(f"Sklopi caption {col}", ws.cell(1, col).value.split("\n")[0], name)
            rank = complete.index(sums[name]) + 1 if scope[name] == "DA" else None
            c.eq(f"Sklopi {ws.cell(row, col).coordinate} total", ws.cell(row, col).value,
                 sums[name] if scope[name] else None)
            c.eq(f"Sklopi {ws.cell(row, col + 1).coordinate} whole", ws.cell(row, col + 1).value, scope[name])
            c.eq(f"Sklopi {ws.cell(row, col + 2).coordinate} place", ws.cell(row, col + 2).value, rank)
        best = [(n, d) for (n, d, _, _) in bidders if scope[n] == "DA" and sums[n] == complete[0]] if complete else []
        s = [summary.cell(row, k).value for k in range(1, 9)]
        c.eq(f"Povzetek row {row} lot", str(s[0]), lot)
        c.eq(f"Povzetek row {row} offers", s[3], sum(1 for n in scope if scope[n]))
        c.eq(f"Povzetek row {row} complete", s[4], len(complete))
        if best:
            c.eq(f"Povzetek row {row} best", s[5], " / ".join(n for n, _ in best))
            c.eq(f"Povzetek row {row} tax no.", s[6], " / ".join(d for _, d in best))
            c.eq(f"Povzetek row {row} value", s[7], complete[0])
            total += complete[0]
        else:
            c.eq(f"Povzetek row {row} best", s[5], "ni celovite ponudbe")
            c.eq(f"Povzetek row {row} value", s[7], None)
    last = len(lots) + 3
    c.eq("Povzetek total caption", summary.cell(last, 2).value, "Skupaj najugodnejše celovite ponudbe")
    c.eq("Povzetek total", summary.cell(last, 8).value, total)
    c.eq("Povzetek total format", summary.cell(last, 8).number_format, "#,##0.00")

    if c.faults:
        print("\n".join(c.faults[:40]))
        print(f"{len(c.faults)} faults")
        return 1
    print(f"ok {len(bidders)} bidders, {len(order)} items, {len(lots)} lots, total {total}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
