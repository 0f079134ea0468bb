#!/usr/bin/env bash
# The committed demo bases and sample offer are exactly what the tools make from demo/src.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$here/tools/demo/build_demo.sh" "$1" "$tmp"
status=0
for f in Baza/POM2027.baz Baza/CBZ.baz ponudnik-medilab/POM2027.baz; do
  cmp "$here/demo/$f" "$tmp/$f" || { echo "demo/$f differs from what the tools make"; status=1; }
done
# Every sample bidder folder, the committed ones and those the tools make.
for d in "$here"/demo/ponudnik-* "$tmp"/ponudnik-*; do
  for f in "$(basename "$d")/POM2027.baz" "$(basename "$d")/Kelmor.odtis"; do
    cmp "$here/demo/$f" "$tmp/$f" || { echo "demo/$f differs from what the tools make"; status=1; }
  done
done
exit $status
