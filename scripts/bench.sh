#!/usr/bin/env bash
# Runs every benchmark binary of the build tree and the comparison scripts beside them.
set -euo pipefail
build="${1:-build}"
here=$(cd "$(dirname "$0")/.." && pwd)
# The Qt benchmark paints offscreen; its platform chatter says nothing about speed.
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false'
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
status=0
while IFS= read -r b; do
  echo "== $b"
  "$b" --benchmark_counters_tabular=true || status=1
done < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x | sort)
for s in "$here"/bench/*/*.py; do
  [ -f "$s" ] || continue
  echo "== $s"
  /usr/bin/python3 "$s" "$build" || status=1
done
exit $status
