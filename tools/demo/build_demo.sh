#!/usr/bin/env bash
# Rebuilds the demo tender's base files from the committed CSV files, and the sample offer of
# the bidder Medilab (demo/ponudnik-medilab/) by filling a copy through the program's own logic.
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
cp "$work/Baza/POM2027.baz" "$out/ponudnik-medilab/POM2027.baz"
