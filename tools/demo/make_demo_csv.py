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

# What each product family comes in: sizes and units that make sense for it. The draws from SIZES
# and UNITS above stay as they are (so every quantity and row keeps its place); the drawn index
# only picks from the family's own list.
GAUGES = ["18G x 40 mm", "20G x 25 mm", "21G x 40 mm", "22G x 30 mm", "23G x 25 mm", "25G x 16 mm"]
CH = ["CH 8", "CH 10", "CH 12", "CH 14", "CH 16", "CH 18"]
CLOTHING = ["velikost S", "velikost M", "velikost L", "velikost XL"]
LENGTHS = ["dolžina 150 cm", "dolžina 180 cm", "dolžina 200 cm", "dolžina 250 cm"]
VOLUMES = ["30 ml", "60 ml", "100 ml", "250 ml"]
FAMILIES = {
    "Injekcijska igla": (GAUGES, ["kos", "škatla"]),
    "Igla za pero": (["31G x 5 mm", "32G x 4 mm", "30G x 8 mm", "29G x 12 mm"], ["kos", "škatla"]),
    "Spinalna igla": (["22G x 90 mm", "25G x 90 mm", "27G x 103 mm", "20G x 90 mm"], ["kos"]),
    "Igla za biopsijo": (["14G x 100 mm", "16G x 150 mm", "18G x 200 mm", "16G x 100 mm"], ["kos"]),
    "Metuljček za venepunkcijo": (["21G, cevka 30 cm", "23G, cevka 30 cm", "25G, cevka 19 cm"],
                                  ["kos", "škatla"]),
    "Igla za port": (["20G x 15 mm", "20G x 20 mm", "22G x 25 mm", "19G x 20 mm"], ["kos"]),
    "Kisikova maska": (["za odrasle", "za otroke", "z rezervoarjem, za odrasle"], ["kos"]),
    "Nosni kateter za kisik": (["za odrasle, cev 210 cm", "za otroke, cev 210 cm",
                                "za novorojenčke"], ["kos"]),
    "Nebulizator": (["prostornina 6 ml", "prostornina 10 ml", "z masko za odrasle",
                     "z masko za otroke"], ["kos"]),
    "Ustnik za spirometrijo": (["premer 28 mm", "premer 30 mm", "s filtrom"], ["kos", "škatla"]),
    "Dihalni balon": (["1 l", "2 l", "3 l", "0,5 l"], ["kos"]),
    "Vlažilec zraka": (["325 ml", "500 ml", "650 ml"], ["kos"]),
    "Kirurška maska": (["tip II", "tip IIR", "tip IIR z vezalkami"], ["kos", "škatla"]),
    "Respirator FFP2": (["brez ventila", "z ventilom", "velikost M/L"], ["kos", "škatla"]),
    "Zaščitni plašč": (CLOTHING, ["kos"]),
    "Kapa za osebje": (["univerzalna velikost", "z elastiko", "kirurška, z vezalkami"], ["kos"]),
    "Nitrilne rokavice": (CLOTHING, ["par", "škatla"]),
    "Zaščitna očala": (["z gumijastim trakom", "nad korekcijska očala", "z zaščito ob strani"],
                       ["kos"]),
    "Urinski kateter Foley": (CH, ["kos"]),
    "Intravenska kanila": (["14G", "16G", "18G", "20G", "22G", "24G"], ["kos", "škatla"]),
    "Centralni venski kateter": (["7 Fr, trilumenski, 20 cm", "7 Fr, dvolumenski, 16 cm",
                                  "5 Fr, enolumenski, 13 cm"], ["kos"]),
    "Aspiracijski kateter": (CH, ["kos"]),
    "Rektalni kateter": (["CH 20", "CH 24", "CH 28", "CH 30"], ["kos"]),
    "Epiduralni kateter": (["18G, s filtrom", "20G, s filtrom", "18G, komplet z iglo Tuohy"],
                           ["kos"]),
    "Infuzijski sistem": (LENGTHS, ["kos"]),
    "Podaljšek za infuzijo": (["dolžina 50 cm", "dolžina 100 cm", "dolžina 150 cm"], ["kos"]),
    "Aspiracijska cev": (["premer 6 mm, 2 m", "premer 7 mm, 3 m", "premer 8 mm, 2 m"], ["kos"]),
    "Cev za enteralno hranjenje": (["CH 8, 120 cm", "CH 10, 120 cm", "CH 12, 120 cm"], ["kos"]),
    "Drenažna cev": (["CH 16", "CH 20", "CH 24", "CH 28"], ["kos"]),
    "Transfuzijski sistem": (["s filtrom 200 µm", "dolžina 150 cm", "dolžina 180 cm"], ["kos"]),
    "Bakterijski filter": (["za odrasle", "za otroke", "z odprtino za kapnografijo"], ["kos"]),
    "Trosmerni ventil": (["Luer-Lock", "s podaljškom 10 cm", "s podaljškom 25 cm"], ["kos"]),
    "Brezigelni konektor": (["Luer-Lock", "z nevtralnim tlakom", "s podaljškom"], ["kos"]),
    "Zapirni čep Luer": (["moški/ženski", "z zaklepom", "rdeč"], ["kos", "škatla"]),
    "Filter za infuzijo": (["0,2 µm", "1,2 µm", "5 µm"], ["kos"]),
    "HME filter": (["za odrasle", "za otroke", "s priključkom za kapnografijo"], ["kos"]),
    "Lonček za urin": (["100 ml", "120 ml", "250 ml"], ["kos"]),
    "Steklenička za kri": (["aerobna, 40 ml", "anaerobna, 40 ml", "pediatrična, 20 ml"], ["kos"]),
    "Posoda za ostre predmete": (["0,7 l", "1,5 l", "3 l", "5 l"], ["kos"]),
    "Vrečka za urin": (["2 l, z izpustom", "750 ml, za nogo", "2 l, z urometrom"], ["kos"]),
    "Lonček za zdravila": (VOLUMES, ["kos", "škatla"]),
    "Epruveta z zamaškom": (["5 ml", "10 ml", "13 x 75 mm", "16 x 100 mm"], ["kos", "škatla"]),
    "Podloga za posteljo": (["60 x 60 cm", "60 x 90 cm", "40 x 60 cm"], ["kos"]),
    "Elektroda za EKG": (["za odrasle", "za otroke", "za dolgotrajno spremljanje"],
                         ["kos", "škatla"]),
    "Termometer za enkratno uporabo": (["oralni", "aksilarni", "s trakom"], ["kos", "škatla"]),
    "Zložljiva ledvička": (["700 ml", "1000 ml", "500 ml"], ["kos"]),
    "Lopatka za jezik": (["lesena, za odrasle", "lesena, za otroke", "plastična"],
                         ["kos", "škatla"]),
    "Gel za ultrazvok": (["250 ml", "500 ml", "5 l"], ["kos"]),
}


VARIANTS = ["", ", sterilno, posamično pakirano", ", za pediatrijo"]


def size_of(rng, kind, item=None):
    """A size of the family, from one draw of SIZES; the items of a lot take the family's sizes
    in turn, so that no two items of a lot read the same."""
    sizes = FAMILIES[kind][0]
    drawn = SIZES.index(rng.choice(SIZES))
    if item is None:
        return sizes[drawn % len(sizes)]
    n = len(sizes)
    return sizes[(item - 1) % n] + VARIANTS[((item - 1) // n) % len(VARIANTS)]


def unit_of(rng, kind):
    """A unit of the family, from one draw of UNITS."""
    units = FAMILIES[kind][1]
    return units[UNITS.index(rng.choice(UNITS)) % len(units)]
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
                    ArtOpis=f"{kind}, {size_of(rng, kind)}, komplet za enkratno uporabo",
                    JAR_P_ZAHTEVA=requirement(rng, 3),
                    Kol_EM_za_leto=str(rng.choice([200, 500, 1200, 2400, 6000])),
                    EM=unit_of(rng, kind))
                continue
            add(Sklop=str(lot), jar_p_zavihek=code, jar_gen_ime=gen,
                ArtOpis=f"SKLOP {lot}: {kind.upper()}",
                JAR_P_ZAHTEVA=requirement(rng, 2))
            items = rng.randint(3, 9)
            for i in range(1, items + 1):
                size = size_of(rng, kind, i)
                add(Sklop=str(lot), Sklop_N=f"{i:02d}", jar_p_zavihek=code, jar_gen_ime=gen,
                    ArtOpis=f"{kind}, {size}" + (", s protimikrobno zaščito" if i % 4 == 0 else ""),
                    JAR_P_ZAHTEVA=requirement(rng, rng.randint(3, 6)),
                    Kol_EM_za_leto=str(rng.choice([50, 100, 250, 400, 1000, 1200, 3000, 15000,
                                                   48000])),
                    EM=unit_of(rng, kind))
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
