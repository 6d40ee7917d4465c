#!/usr/bin/env bash
# Builds and runs every benchmark program (speed and memory figures; no pass/fail).
# Pass a regular expression to run only the matching benchmarks, e.g. scripts/bench.sh Master
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMBERLUNE_BUILD_DIR:-$root/build}"
jobs="${TAMBERLUNE_JOBS:-$(nproc)}"
bash "$root/scripts/configure.sh"
cmake --build "$build" -j "$jobs"
filter="${1:-.}"
for bench in "$build"/bench/tamberlune_*_bench; do
  echo "== $(basename "$bench")"
  case "$(basename "$bench")" in
    tamberlune_editor_hosting_bench)
      # A real window: the biggest is 3344 x 1736, and it wants a window manager.
      xvfb-run -a -s "-screen 0 3400x1800x24" sh -c \
        'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$1" --benchmark_filter="$2"; rc=$?; kill $wm 2>/dev/null; exit $rc' \
        sh "$bench" "$filter" ;;
    tamberlune_editor_bench|tamberlune_clap_bench)
      xvfb-run -a "$bench" --benchmark_filter="$filter" ;;
    *)
      "$bench" --benchmark_filter="$filter" ;;
  esac
done
