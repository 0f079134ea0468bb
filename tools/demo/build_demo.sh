#!/usr/bin/env bash
# Rebuilds the demo tender's base files from the committed CSV files.
# usage: tools/demo/build_demo.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tool="${1:-$here/build}/tools/baza/kelmor-baza"
src="$here/demo/src"
"$tool" make "$src/polja.csv" "$src/POM2027.csv" "$here/demo/Baza/POM2027.baz"
"$tool" make "$src/cbz_polja.csv" "$src/CBZ.csv" "$here/demo/Baza/CBZ.baz"
