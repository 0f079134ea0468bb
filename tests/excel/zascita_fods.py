#!/usr/bin/python3
"""Reads a flat ODS file that LibreOffice wrote and prints "key<TAB>value" lines: the first
sheet's name, whether it is protected, and the cells whose protection is off as rectangles in
A1 notation ("G5:M20 G22:M30"), merged over consecutive rows with the same column spans.

usage: zascita_fods.py FILE.fods
"""
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
}


def q(prefix, name):
    return f"{{{NS[prefix]}}}{name}"


def letters(c):
    s = ""
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def protection_of_styles(root):
    parent, protect = {}, {}
    default = "protected"
    for d in root.iter(q("style", "default-style")):
        if d.get(q("style", "family")) == "table-cell":
            props = d.find("style:table-cell-properties", NS)
            if props is not None and props.get(q("style", "cell-protect")):
                default = props.get(q("style", "cell-protect"))
    for s in root.iter(q("style", "style")):
        if s.get(q("style", "family")) != "table-cell":
            continue
        name = s.get(q("style", "name"))
        parent[name] = s.get(q("style", "parent-style-name"))
        props = s.find("style:table-cell-properties", NS)
        if props is not None and props.get(q("style", "cell-protect")):
            protect[name] = props.get(q("style", "cell-protect"))

    def resolve(name):
        seen = set()
        while name and name not in seen:
            seen.add(name)
            if name in protect:
                return protect[name]
            name = parent.get(name)
        return default

    return resolve


def main():
    root = ET.parse(sys.argv[1]).getroot()
    resolve = protection_of_styles(root)
    table = next(root.iter(q("table", "table")))
    print(f"name\t{table.get(q('table', 'name'))}")
    print(f"protected\t{int(table.get(q('table', 'protected')) == 'true')}")

    column_runs, column = [], 0  # (first, last, default cell style) per column element
    for col in table.iter(q("table", "table-column")):
        n = int(col.get(q("table", "number-columns-repeated"), "1"))
        column_runs.append((column + 1, column + n, col.get(q("table", "default-cell-style-name"))))
        column += n

    def styled_runs(a, b, style):
        """The columns a..b with their style: the cell's or row's own, else the columns'."""
        if style:
            return [(a, b, style)]
        runs = [(max(a, f), min(b, l), st) for f, l, st in column_runs if f <= b and l >= a]
        return runs or [(a, b, None)]

    rectangles, open_spans, row = [], {}, 0
    for r in table.iter(q("table", "table-row")):
        repeat = int(r.get(q("table", "number-rows-repeated"), "1"))
        row_style = r.get(q("table", "default-cell-style-name"))
        spans, column = [], 0
        for c in r:
            if c.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                continue
            n = int(c.get(q("table", "number-columns-repeated"), "1"))
            own = c.get(q("table", "style-name")) or row_style
            for a, b, style in styled_runs(column + 1, column + n, own):
                if "protected" in resolve(style or "Default"):
                    continue
                if spans and spans[-1][1] == a - 1:
                    spans[-1][1] = b
                else:
                    spans.append([a, b])
            column += n
        first, last = row + 1, row + repeat
        current = {tuple(s) for s in spans}
        for s in list(open_spans):
            if s not in current:
                rectangles.append((open_spans.pop(s), s, row))
        for s in current:
            open_spans.setdefault(s, first)
        row = last
    for s, start in open_spans.items():
        rectangles.append((start, s, row))
    rectangles.sort(key=lambda t: (t[0], t[1][0]))
    print("unprotected\t" + " ".join(
        f"{letters(a)}{r1}:{letters(b)}{r2}" if (r1, a) != (r2, b) else f"{letters(a)}{r1}"
        for r1, (a, b), r2 in rectangles))


if __name__ == "__main__":
    main()
