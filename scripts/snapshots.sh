#!/usr/bin/env bash
# Builds the snapshot programs and writes their pictures (controls, charts, footer,
# header and the whole editor) into build/snapshots/ for a look by eye. Not a test:
# nothing is compared. Runs itself inside a virtual X server when there is no display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMBERLUNE_BUILD_DIR:-$root/build}"
out="${1:-$build/snapshots}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" "$out"
fi
cmake --build "$build" --target snapshots
mkdir -p "$out"
while read -r program; do
  [ -n "$program" ] && "$program" "$out"
done < "$build/snapshot-programs.txt"
echo "snapshots: pictures in $out"
