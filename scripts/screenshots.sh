#!/usr/bin/env bash
# Starts kelmor under Xvfb on fresh copies of the demo tender and saves what a user sees:
# docs/screenshots/entry-window.png, sheet-filter-panel.png, sheet-long-description.png,
# entry-window-institution.png.
# Usage: scripts/screenshots.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:?usage: $0 BUILD_DIR [OUT_DIR]}"
out="${2:-$here/docs/screenshots}"
exe="$build/src/ui/kelmor"
[ -x "$exe" ] || { echo "$exe not found: build first (make build)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kelmor-screenshots-XXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

shoot() {  # folder name, then the program's arguments
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  cp -p "$here/demo/Kelmor.ini" "$dir/"
  cp -rp "$here/demo/Baza" "$dir/"
  xvfb-run -a -s "-screen 0 1400x900x24" \
    "$exe" --mapa "$dir" --screenshot="$out" "$@"
}

shoot bidder
shoot institution '!izvoz!'
