#!/usr/bin/env python3
"""Writes the demo tender's field list and sheet rows (UTF-8 CSV) into demo/src/.

The output is committed; run this only to change the demo. Deterministic (fixed seed)."""
import csv
import random
import sys
from pathlib import Path

FIELDS = [
    # name, type, width, decimals, description
    ("PovpID", "int", 10, 0, "ID razpisa"),
    ("PovpID_DET", "int", 10, 0, "ID postavke razpisa"),
    ("Sklop", "varchar", 8, 0, "Številka sklopa"),
    ("Sklop_N", "varchar", 4, 0, "Podsklop"),
    ("jar_p_zavihek", "varchar", 6, 0, "Področje"),
    ("jar_gen_ime", "varchar", 20, 0, "Šifra skupine"),
    ("ArtOpis", "varchar", 250, 0, "Opis artikla"),
    ("JAR_P_ZAHTEVA", "varchar", 700, 0, "Zahteve naročnika"),
    ("Kol_EM_za_leto", "numeric", 14, 0, "Količina za pogodbeno obdobje"),
    ("EM", "varchar", 12, 0, "Enota mere"),
    ("Opis", "varchar", 80, 0, "Trgovsko ime"),
    ("Kataloska_stevilka", "varchar", 40, 0, "Kataloška številka"),
    ("Razred", "varchar", 60, 0, "Ident"),
    ("Proizvajalec", "varchar", 60, 0, "Proizvajalec"),
    ("EM_v_EM_dob", "numeric", 12, 0, "Število EM v pakiranju"),
    ("EM_v_PAK_dob", "numeric", 12, 2, "Primarnih pakiranj v pakiranju"),
    ("Cena_EM_ne_DDV", "decimal", 20, 4, "Cena brez DDV na EM"),
    ("Stopnja_DDV", "decimal", 8, 1, "Stopnja DDV"),
    ("Stopnja_POP", "decimal", 10, 3, "Popust"),
    ("Cena_EM_z_DDV", "decimal", 20, 4, "Cena z DDV na EM"),
    ("Cena_EM_ne_DDV_pop", "decimal", 20, 4, "Cena brez DDV s popustom na EM"),
    ("Cena_EM_z_DDV_pop", "decimal", 20, 4, "Cena z DDV s popustom na EM"),
    ("Cena_PAK_ne_DDV", "decimal", 20, 4, "Cena brez DDV na pakiranje"),
    ("Cena_PAK_z_DDV", "decimal", 20, 4, "Cena z DDV na pakiranje"),
    ("Cena_PAK_ne_DDV_pop", "decimal", 20, 4, "Cena brez DDV s popustom na pakiranje"),
    ("Cena_PAK_z_DDV_pop", "decimal", 20, 4, "Cena z DDV s popustom na pakiranje"),
    ("Vred_ne_DDV", "decimal", 20, 2, "Vrednost brez DDV"),
    ("Vred_z_DDV", "decimal", 20, 2, "Vrednost z DDV"),
    ("Sklop_total", "decimal", 20, 2, "Vrednost sklopa"),
    ("SSS", "varchar", 2, 0, "Oznaka ponujenega sklopa"),
]

AREAS = [
    ("01", "IGLE", ["Injekcijska igla", "Igla za pero", "Spinalna igla", "Igla za biopsijo",
                    "Metuljček za venepunkcijo", "Igla za port"]),
    ("02", "RESPIRATORNA TERAPIJA", ["Kisikova maska", "Nosni kateter za kisik", "Nebulizator",
                                     "Ustnik za spirometrijo", "Dihalni balon", "Vlažilec zraka"]),
    ("03", "ZAŠČITA ZA OSEBJE IN BOLNIKA", ["Kirurška maska", "Respirator FFP2", "Zaščitni plašč",
                                            "Kapa za osebje", "Nitrilne rokavice",
                                            "Zaščitna očala"]),
    ("04", "KATETRI", ["Urinski kateter Foley", "Intravenska kanila", "Centralni venski kateter",
                       "Aspiracijski kateter", "Rektalni kateter", "Epiduralni kateter"]),
    ("05", "CEVI", ["Infuzijski sistem", "Podaljšek za infuzijo", "Aspiracijska cev",
                    "Cev za enteralno hranjenje", "Drenažna cev", "Transfuzijski sistem"]),
    ("06", "FILTRI IN KONEKTI", ["Bakterijski filter", "Trosmerni ventil", "Brezigelni konektor",
                                 "Zapirni čep Luer", "Filter za infuzijo", "HME filter"]),
    ("07", "EMBALAŽA LONČKI IN STEKLENIČKE", ["Lonček za urin", "Steklenička za kri",
                                               "Posoda za ostre predmete", "Vrečka za urin",
                                               "Lonček za zdravila", "Epruveta z zamaškom"]),
    ("08", "RAZNO", ["Podloga za posteljo", "Elektroda za EKG", "Termometer za enkratno uporabo",
                     "Zložljiva ledvička", "Lopatka za jezik", "Gel za ultrazvok"]),
]

SIZES = ["18G x 40 mm", "20G x 25 mm", "21G x 40 mm", "22G x 30 mm", "23G x 25 mm", "25G x 16 mm",
         "velikost S", "velikost M", "velikost L", "velikost XL", "CH 12", "CH 14", "CH 16",
         "CH 18", "100 ml", "250 ml", "500 ml", "1000 ml", "dolžina 150 cm", "dolžina 200 cm"]
UNITS = ["kos", "par", "škatla", "kom"]
REQUIREMENTS = [
    "Sterilno, za enkratno uporabo, posamično pakirano v papir-folija ovojnino.",
    "Brez lateksa in brez DEHP; na ovojnini mora biti naveden rok uporabe in številka serije.",
    "Ponudnik mora na zahtevo naročnika dostaviti vzorce v roku 5 delovnih dni.",
    "Izdelek mora imeti oznako CE in izjavo o skladnosti z Uredbo (EU) 2017/745.",
    "Pakiranje mora omogočati aseptično odpiranje; navodila za uporabo v slovenščini.",
    "Material mora biti prozoren, mehak in odporen proti prepogibanju; barvno kodiranje velikosti.",
    "Dobavni rok največ 48 ur od naročila; minimalni preostali rok uporabe ob dobavi 12 mesecev.",
    "Združljivo s priključki Luer-Lock; varnostni mehanizem, ki preprečuje vbod po uporabi.",
    "Ponudnik zagotovi brezplačno izobraževanje osebja za uporabo izdelka na vseh oddelkih.",
    "Skladiščenje pri sobni temperaturi; izdelek ne sme vsebovati ftalatov niti žive kovine.",
]


def requirement(rng, n):
    parts = rng.sample(REQUIREMENTS, n)
    return " ".join(parts)


def main(out_dir):
    rng = random.Random(20270101)
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    with open(out / "polja.csv", "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["ime", "tip", "dolzina", "decimalke", "opis"])
        for row in FIELDS:
            w.writerow(row)

    names = [f[0] for f in FIELDS]
    rows = []
    det = [0]

    def add(**kw):
        det[0] += 1
        row = {n: "" for n in names}
        row.update(PovpID="59", PovpID_DET=str(100000 + det[0]))
        row.update(kw)
        rows.append(row)

    # Every row carries a lot number: the import workbook ends its data at the first row without
    # one, and the protection of the workbook scans rows the same way. An area heading carries
    # the number of the area's first lot; a lot's note follows its items, so that it closes the
    # lot instead of counting as an unpriced row of it.
    lot = 0
    for code, area, kinds in AREAS:
        add(Sklop=str(lot + 1), jar_p_zavihek=code, ArtOpis=f"PODROČJE {code} - {area}")
        for k in range(8):
            lot += 1
            kind = kinds[k % len(kinds)]
            gen = f"{code}-{lot:03d}"
            single = lot % 5 == 2  # lots such as 2, 7, 12 are offered on their own line
            if single:
                add(Sklop=str(lot), Sklop_N="00", jar_p_zavihek=code, jar_gen_ime=gen,
                    ArtOpis=f"{kind}, {rng.choice(SIZES)}, komplet za enkratno uporabo",
                    JAR_P_ZAHTEVA=requirement(rng, 3),
                    Kol_EM_za_leto=str(rng.choice([200, 500, 1200, 2400, 6000])),
                    EM=rng.choice(UNITS))
                continue
            add(Sklop=str(lot), jar_p_zavihek=code, jar_gen_ime=gen,
                ArtOpis=f"SKLOP {lot}: {kind.upper()}",
                JAR_P_ZAHTEVA=requirement(rng, 2))
            items = rng.randint(3, 9)
            for i in range(1, items + 1):
                size = rng.choice(SIZES)
                add(Sklop=str(lot), Sklop_N=f"{i:02d}", jar_p_zavihek=code, jar_gen_ime=gen,
                    ArtOpis=f"{kind}, {size}" + (", s protimikrobno zaščito" if i % 4 == 0 else ""),
                    JAR_P_ZAHTEVA=requirement(rng, rng.randint(3, 6)),
                    Kol_EM_za_leto=str(rng.choice([50, 100, 250, 400, 1000, 1200, 3000, 15000,
                                                   48000])),
                    EM=rng.choice(UNITS))
            if lot % 3 == 0:
                add(Sklop=str(lot), jar_p_zavihek=code,
                    ArtOpis=f"Opomba k sklopu {lot}: ponudnik mora ponuditi vse postavke "
                            "sklopa; delna ponudba sklopa ni dopustna. Vzorci na zahtevo "
                            "naročnika.")

    with open(out / "POM2027.csv", "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(names)
        for row in rows:
            w.writerow([row[n] for n in names])

    with open(out / "CBZ.csv", "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["Sifra", "Naziv", "EM"])
        for i, (naziv, em) in enumerate([("Natrijev klorid 0,9 % 500 ml", "vreča"),
                                         ("Glukoza 5 % 250 ml", "vreča"),
                                         ("Heparin 5000 IE/ml", "ampula"),
                                         ("Lidokain 2 % 5 ml", "ampula"),
                                         ("Paracetamol 1 g/100 ml", "steklenička")], 1):
            w.writerow([f"CBZ{i:04d}", naziv, em])
    with open(out / "cbz_polja.csv", "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["ime", "tip", "dolzina", "decimalke", "opis"])
        w.writerow(["Sifra", "varchar", 10, 0, "Šifra zdravila"])
        w.writerow(["Naziv", "varchar", 60, 0, "Naziv zdravila"])
        w.writerow(["EM", "varchar", 12, 0, "Enota mere"])
    items = sum(1 for r in rows if r["Sklop_N"] not in ("",))
    print(f"{len(rows)} rows, {lot} lots, {items} offerable rows", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "demo/src")
