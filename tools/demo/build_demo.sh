#!/usr/bin/env bash
# Rebuilds the demo tender's base files from the committed CSV files, and the sample offers of
# the bidders (demo/ponudnik-*/: the base and the fingerprint kept at closing) by filling a copy
# through the program's own logic.
# usage: tools/demo/build_demo.sh BUILD_DIR [OUT_DIR]   (OUT_DIR defaults to demo/)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build="${1:-$here/build}"
out="${2:-$here/demo}"
src="$here/demo/src"
mkdir -p "$out/Baza" "$out/ponudnik-medilab"
"$build/tools/baza/kelmor-baza" make "$src/polja.csv" "$src/POM2027.csv" "$out/Baza/POM2027.baz"
"$build/tools/baza/kelmor-baza" make "$src/cbz_polja.csv" "$src/CBZ.csv" "$out/Baza/CBZ.baz"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/demo/Kelmor.ini" "$work/"
cp -r "$out/Baza" "$work/"
"$build/tools/demo/kelmor-demo-ponudnik" "$work" 2>/dev/null
cp "$work/Baza/POM2027.baz" "$work/Baza/Kelmor.odtis" "$out/ponudnik-medilab/"

# More sample bidders for the institution's collection and comparison of the offers: other
# prices, one offering every lot, one leaving lots out, one offering lots in part.
ponudnik() {
  local mapa=$1
  shift
  rm -rf "$work"
  mkdir -p "$work" "$out/$mapa"
  cp "$here/demo/Kelmor.ini" "$work/"
  cp -r "$out/Baza" "$work/"
  "$build/tools/demo/kelmor-demo-ponudnik" "$work" "$@" 2>/dev/null
  cp "$work/Baza/POM2027.baz" "$work/Baza/Kelmor.odtis" "$out/$mapa/"
}
ponudnik ponudnik-sanomed --naziv "Sanomed d.o.o." --ds SI23456789 \
  --kontakt "Marko Kovač, 02 345 67 89, marko.kovac@sanomed.si" --znamka Sano --katalog SN- \
  --cene 1 --brez - --delno -
ponudnik ponudnik-bolnis --naziv "Bolnis trade d.o.o." --ds SI34567890 \
  --kontakt "Petra Zupan, 03 456 78 90, petra@bolnis.si" --znamka Bolni --katalog BT- \
  --cene 2 --brez 31-64 --delno 13
ponudnik ponudnik-zdravje --naziv "Zdravje plus d.o.o." --ds SI45678901 \
  --kontakt "Luka Horvat, 04 567 89 01, luka.horvat@zdravje-plus.si" --znamka Vita \
  --katalog ZP- --cene 3 --brez 20-25 --delno 3,8,18
