#!/usr/bin/python3
"""Fills the bidder's columns of an exported import workbook as a bidder would in a spreadsheet
(openpyxl keeps each cell's number format), and prints what the base must then hold, one
"row<TAB>field<TAB>text" line per field, rows counted as in the base (workbook row - 1).

usage: izpolni_uvoz.py IN.xlsx OUT.xlsx IDENT(1|0) [FORMULA_ROW]

Every row with a sub-lot (column B) gets an offer. FORMULA_ROW's price is the formula =1+0.25,
which openpyxl stores without a computed value. The expected texts are computed here with
decimal arithmetic, independently of the program: prices with VAT rounded to four decimals
(ties to even), values to two, in the sheet's form (thousands ".", decimals ",").
"""
import sys
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP

import openpyxl


def sheet_text(value, decimals):
    q = Decimal(1).scaleb(-decimals)
    v = value.quantize(q, rounding=ROUND_HALF_UP)
    whole, _, frac = f"{v:f}".partition(".")
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    return ".".join(groups) + ("," + frac if decimals else "")


def r4(x):
    return x.quantize(Decimal("0.0001"), rounding=ROUND_HALF_EVEN)


def main():
    src, dst, ident = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
    formula_row = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    wb = openpyxl.load_workbook(src)
    ws = wb.active
    c_name, c_cat = 7, 8
    c_id = 9 if ident else None
    c_maker, c_units, c_price, c_vat = (10, 11, 12, 13) if ident else (9, 10, 11, 12)

    lots = {}  # base row -> value with VAT, for the lot totals
    headers = []
    for r in range(2, ws.max_row + 1):
        lot = ws.cell(r, 1).value
        sub = ws.cell(r, 2).value
        if lot in (None, ""):
            break
        sub = "" if sub is None else str(sub).strip()
        if sub in ("", "00"):
            headers.append(r)
        if not sub:
            continue
        k = r - 1
        quantity = Decimal(str(ws.cell(r, 5).value or 0))
        units = r % 5 + 1
        price = Decimal("1.10") + Decimal("0.25") * (r % 40)
        vat = Decimal(22) if r % 3 else Decimal("9.5")
        name = f"Izdelek {r} – šivanka"
        ws.cell(r, c_name).value = name
        ws.cell(r, c_cat).value = 4650000 + r  # typed as a number into a text column
        if c_id:
            ws.cell(r, c_id).value = f"ID-{r}"
        ws.cell(r, c_maker).value = "B. Braun Melsungen"
        ws.cell(r, c_units).value = units
        if r == formula_row:
            ws.cell(r, c_price).value = "=1+0.25"
            price = Decimal("1.25")
        else:
            ws.cell(r, c_price).value = float(price)
        ws.cell(r, c_vat).value = float(vat)

        z = price + r4(price * vat / 100)
        out = {
            "Opis": name,
            "Kataloska_stevilka": str(4650000 + r),
            "Razred": f"ID-{r}" if ident else "",
            "Proizvajalec": "B. Braun Melsungen",
            "EM_v_EM_dob": sheet_text(Decimal(units), 0),
            "Cena_EM_ne_DDV": sheet_text(price, 4),
            "Stopnja_DDV": sheet_text(vat, 1),
            "Cena_EM_z_DDV": sheet_text(z, 4),
            "Cena_EM_ne_DDV_pop": sheet_text(price, 4),
            "Cena_EM_z_DDV_pop": sheet_text(z, 4),
            "Cena_PAK_ne_DDV": sheet_text(r4(price * units), 4),
            "Cena_PAK_z_DDV": sheet_text(r4(z * units), 4),
            "Cena_PAK_ne_DDV_pop": sheet_text(r4(price * units), 4),
            "Cena_PAK_z_DDV_pop": sheet_text(r4(z * units), 4),
            "Vred_ne_DDV": sheet_text(r4(quantity * price), 2),
            "Vred_z_DDV": sheet_text(r4(quantity * z), 2),
        }
        for field, text in out.items():
            print(f"{k}\t{field}\t{text}")
        lots[k] = r4(quantity * z).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)

    # An item's lot total: the items between the headers around it, each value as stored.
    headers.append(ws.max_row + 1)
    for first, nxt in zip(headers, headers[1:]):
        items = [k for k in range(first, nxt - 1) if k in lots and k != first - 1]
        total = sum((lots[k] for k in items), Decimal(0))
        for k in items:
            print(f"{k}\tSklop_total\t{sheet_text(total, 2)}")
            print(f"{k}\tSSS\tDA")
    wb.save(dst)


main()
