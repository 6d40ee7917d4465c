#!/usr/bin/env bash
# One command that installs what is missing, fetches JUCE, builds everything
# (modules, tests, benchmarks, snapshot tools) and runs every test. Tests that need
# a display run inside a virtual X server with a small window manager; that gives
# every test what it needs, so a test that skips itself fails the run (unless
# TAMBERLUNE_ALLOWED_SKIPS names it: see check-test-run.sh), as does a test name that
# is not stable and readable.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMBERLUNE_BUILD_DIR:-$root/build}"
jobs="${TAMBERLUNE_JOBS:-$(nproc)}"
bash "$root/scripts/configure.sh"
cmake --build "$build" -j "$jobs"
cd "$build"
xvfb-run -a -s "-screen 0 1920x1080x24" sh -c \
  'openbox >/dev/null 2>&1 & wm=$!; sleep 1; ctest --output-on-failure -j "$1" --output-log "$2"; rc=$?; kill $wm 2>/dev/null; exit $rc' \
  sh "$jobs" "$build/ctest-output.log"
bash "$root/scripts/check-test-run.sh" "$build/ctest-output.log"
