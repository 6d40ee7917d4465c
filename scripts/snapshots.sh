#!/usr/bin/env bash
# Builds the snapshot programs and writes their pictures (controls, charts, footer,
# header and the whole editor) into build/snapshots/ for a look by eye. Not a test:
# nothing is compared. Runs inside a virtual X server when there is no display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMBERLUNE_BUILD_DIR:-$root/build}"
out="${1:-$build/snapshots}"
cmake --build "$build" --target snapshots
mkdir -p "$out"
run() { while read -r program; do [ -n "$program" ] && "$program" "$out"; done < "$build/snapshot-programs.txt"; }
if [ -n "${DISPLAY:-}" ]; then
  run
else
  export -f run; export build out
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c run
fi
echo "snapshots: pictures in $out"
