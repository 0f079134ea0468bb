#!/usr/bin/env bash
# Starts kelmor on the demo tender.
# Usage: scripts/run-demo.sh BUILD_DIR [--zadnja | --mapa DIR] [start parameter, e.g. '!izvoz!']
#   (nothing)    a fresh copy of demo/ in run/demo-YYYYmmdd-HHMMSS/, so that a run never changes demo/
#   --zadnja     the latest such copy again: the offer typed yesterday goes on
#   --mapa DIR   the tender folder DIR (Kelmor.ini and Baza/ in it)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:?usage: $0 BUILD_DIR [--zadnja | --mapa DIR] [param]}"
shift
exe="$build/src/ui/kelmor"
[ -x "$exe" ] || { echo "$exe not found: build first (make build)" >&2; exit 1; }

run=""
case "${1:-}" in
  --zadnja)
    shift
    run=$(ls -1d "$here"/run/demo-* 2>/dev/null | sort | tail -n 1 || true)
    [ -n "$run" ] || { echo "no copy in $here/run yet: start one with make run" >&2; exit 1; }
    ;;
  --mapa)
    run="${2:?--mapa needs a folder}"
    shift 2
    [ -f "$run/Kelmor.ini" ] || { echo "$run has no Kelmor.ini: not a tender folder" >&2; exit 1; }
    ;;
esac

if [ -z "$run" ]; then
  stamp=$(date +%Y%m%d-%H%M%S)
  run="$here/run/demo-$stamp"
  if ! mkdir -p "$here/run" 2>/dev/null || [ ! -w "$here/run" ]; then
    run=$(mktemp -d "${TMPDIR:-/tmp}/kelmor-demo-$stamp-XXXX")
  fi
  mkdir -p "$run"
  # The tender files only: Kelmor.ini, Baza/, the workbook templates and the sample offer of the
  # bidder Medilab (for the institution's mode), not the CSV sources.
  cp -p "$here/demo/Kelmor.ini" "$run/"
  cp -rp "$here/demo/Baza" "$here/demo/ponudnik-medilab" "$run/"
  find "$here/demo" -maxdepth 1 -type f -name '*.xlsx' -exec cp -p {} "$run/" \;
fi
echo "Tender folder: $run (the offer is in $run/Baza/)"
exec "$exe" --mapa "$run" "$@"
