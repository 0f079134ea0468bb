#!/usr/bin/env bash
# Starts kelmor on a fresh copy of the demo tender, so that a run never changes demo/.
# Usage: scripts/run-demo.sh BUILD_DIR [start parameter, e.g. '!izvoz!']
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:?usage: $0 BUILD_DIR [param]}"
shift
exe="$build/src/ui/kelmor"
[ -x "$exe" ] || { echo "$exe not found: build first (make build)" >&2; exit 1; }

stamp=$(date +%Y%m%d-%H%M%S)
run="$here/run/demo-$stamp"
if ! mkdir -p "$here/run" 2>/dev/null || [ ! -w "$here/run" ]; then
  run=$(mktemp -d "${TMPDIR:-/tmp}/kelmor-demo-$stamp-XXXX")
fi
mkdir -p "$run"
# The tender files only: Kelmor.ini, Baza/, the workbook templates and the sample bidders'
# offers (ponudnik-*, for the institution's mode), not the CSV sources.
cp -p "$here/demo/Kelmor.ini" "$run/"
cp -rp "$here/demo/Baza" "$here"/demo/ponudnik-* "$run/"
find "$here/demo" -maxdepth 1 -type f -name '*.xlsx' -exec cp -p {} "$run/" \;
echo "Tender copy: $run"
exec "$exe" --mapa "$run" "$@"
