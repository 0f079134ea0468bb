#!/usr/bin/python3
"""The workbook benchmarks of bench_xlsx done with openpyxl on the same files, for comparison.

usage: bench_openpyxl.py [BUILD_DIR]
BUILD_DIR is the CMake build folder in which bench_xlsx has run (default: ./build); the files
are read from BUILD_DIR/bench/xlsx/files. Prints the time of each task and the peak memory.
openpyxl has no displayed text, so the read task reads each value and its number format.
"""
import os
import resource
import sys
import time

import openpyxl
import openpyxl.styles
import openpyxl.utils

ROWS = 10000
OFFER_ROWS = 5000


def bidder_row(ws, row):
    ws.cell(row, 7, f"Igla Sterican {row}")
    ws.cell(row, 8, f"KAT-{100000 + row}")
    ws.cell(row, 9, f"ID{row}")
    ws.cell(row, 10, "B. Braun Melsungen AG")
    ws.cell(row, 11, row % 100 + 1)
    ws.cell(row, 12, float(f"{row % 1000}.1234"))
    ws.cell(row, 13, 22 if row % 3 else 9.5)


def fill(files, out):
    wb = openpyxl.load_workbook(os.path.join(files, "import-template-10k.xlsx"))
    ws = wb.active
    for r in range(2, ROWS + 2):
        bidder_row(ws, r)
    wb.save(out)


def read(files):
    wb = openpyxl.load_workbook(os.path.join(files, "import-filled-10k.xlsx"))
    ws = wb.active
    n = 0
    for row in ws.iter_rows(min_row=2, max_row=ROWS + 1, min_col=7, max_col=13):
        for c in row:
            n += len(str(c.value)) + len(c.number_format)
    return n


def read_all(files):
    wb = openpyxl.load_workbook(os.path.join(files, "import-filled-10k.xlsx"))
    ws = wb.active
    n = 0
    for row in ws.iter_rows(min_row=1, max_row=ws.max_row, min_col=1, max_col=13):
        for c in row:
            n += len(str(c.value)) + len(c.number_format)
    return n


def tender_row(r):
    return [str(1 + r // 25), "" if r % 25 == 0 else str(r % 25), "0" + str(1 + r % 8),
            f"Injekcijska igla 0,8 x 40 mm, sterilna, za enkratno uporabo {r}",
            100 * (r % 37 + 1), "kos"]


def scratch(out):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Import"
    bold = openpyxl.styles.Font(bold=True)
    for c in range(1, 14):
        ws.column_dimensions[openpyxl.utils.get_column_letter(c)].width = 14
        cell = ws.cell(1, c, f"Stolpec {c}")
        cell.font = bold
    for r in range(2, ROWS + 2):
        for c, v in enumerate(tender_row(r), start=1):
            if v != "":
                cell = ws.cell(r, c, v)
                cell.number_format = "#,##0.00" if c == 5 else "@"
        bidder_row(ws, r)
    wb.save(out)


def offer(files, out):
    wb = openpyxl.load_workbook(os.path.join(files, "offer-template.xlsx"))
    ws = wb.active
    ws["B1"] = "Ponudnik: Medilab d.o.o. (SI12345678)"
    total = 0.0
    for g in range(1, OFFER_ROWS + 1):
        w = g + 7
        if g >= 2:
            ws.insert_rows(w)
        ws.cell(w, 1, str(1 + g // 20))
        ws.cell(w, 2, str(g % 20))
        ws.cell(w, 3, f"Injekcijska igla 0,8 x 40 mm {g}")
        ws.cell(w, 4, "kos")
        ws.cell(w, 5, 100 + g)
        for c in range(6, 9):
            ws.cell(w, c, f"besedilo {c}")
        for c in range(9, 15):
            ws.cell(w, c, float(f"{g}.{c}"))
        total += g + 0.14
    ws.cell(OFFER_ROWS + 9, 14, total)
    wb.save(out)


def timed(name, fn, *args):
    """Runs the task in a child process, so that its peak memory is its own."""
    pid = os.fork()
    if pid == 0:
        start = time.perf_counter()
        fn(*args)
        ms = (time.perf_counter() - start) * 1000
        rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
        print(f"openpyxl {name:<20} {ms:10.0f} ms   peak_rss_MB={rss:.1f}", flush=True)
        os._exit(0)
    if os.waitpid(pid, 0)[1] != 0:
        sys.exit(f"{name} failed")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    files = os.path.join(build, "bench", "xlsx", "files")
    if not os.path.exists(os.path.join(files, "import-filled-10k.xlsx")):
        sys.exit(f"{files}: run bench_xlsx first, it writes the files compared here")
    timed("FillImport10k", fill, files, os.path.join(files, "openpyxl-import-filled-10k.xlsx"))
    timed("ReadImport10k", read, files)
    timed("ReadAllTexts10k", read_all, files)
    timed("WriteFromScratch10k", scratch, os.path.join(files, "openpyxl-scratch-10k.xlsx"))
    timed("Offer5000", offer, files, os.path.join(files, "openpyxl-offer-5000.xlsx"))


if __name__ == "__main__":
    main()
