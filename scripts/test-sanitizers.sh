#!/usr/bin/env bash
# Two more build trees after the main one:
#  - build-asan: Debug with AddressSanitizer and UndefinedBehaviorSanitizer, both
#    modules and every test (engine, UI, editor, host, CLAP); the first report
#    ends the program, so any report fails the run;
#  - build-nojuce: the plain C++ DSP library alone (-DTAMBERLUNE_WITH_JUCE=OFF)
#    with its tests, as the quick DSP loop builds it, but with clang, so that the
#    library keeps building with both compilers.
# In both, as in the main tree, a skipped test or an unstable test name fails the
# run (check-test-run.sh).
# Expects install-deps.sh and fetch-juce.sh to have run (configure.sh does both).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${TAMBERLUNE_JOBS:-$(nproc)}"
asan="${TAMBERLUNE_ASAN_BUILD_DIR:-$root/build-asan}"
nojuce="${TAMBERLUNE_NOJUCE_BUILD_DIR:-$root/build-nojuce}"

# Leak checking stays off: JUCE keeps some objects alive until the process ends
# by design, and the X and font libraries do too.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

start=$(date +%s)
# Line tables are all the reports need (-g1 builds and links faster than -g). Only
# what runs here is built: no benchmarks, no snapshot programs (which compare
# nothing) and no ThreadSanitizer programs (the main tree runs those). The test
# programs share precompiled JUCE headers: unoptimised code with sanitizers spends
# more of each file's compile time on them than the main tree does. The test
# programs link shared libraries of the product's code and of the hosts' JUCE
# rather than a copy each (a quarter of a gigabyte per program: 9 GB for the tree
# instead of 3). LLVM's linker links these large libraries and modules about
# three times faster than the default one.
linker="-fuse-ld=lld"
# JUCE's build tool (juceaide) is the same program in every tree: the main tree's
# is used when it has been built (scripts/test.sh runs first), rather than
# building another one while configuring.
juceaide="${TAMBERLUNE_BUILD_DIR:-$root/build}/juce/tools/extras/Build/juceaide/juceaide_artefacts/Debug/juceaide"
[ -x "$juceaide" ] || juceaide=""
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DCMAKE_EXE_LINKER_FLAGS="$linker" -DCMAKE_SHARED_LINKER_FLAGS="$linker" \
  -DCMAKE_MODULE_LINKER_FLAGS="$linker" -DJUCE_PREBUILT_JUCEAIDE="$juceaide" \
  -DTAMBERLUNE_SANITIZE=address,undefined -DTAMBERLUNE_BENCHMARKS=OFF -DTAMBERLUNE_TSAN_TESTS=OFF \
  -DTAMBERLUNE_SNAPSHOTS=OFF -DTAMBERLUNE_PRECOMPILED_HEADERS=ON -DTAMBERLUNE_SHARED_TEST_LIBRARIES=ON
cmake --build "$asan" -j "$jobs"
# The main run already scans each module 24 times; fewer here keep the stage short.
( cd "$asan"
  export TAMBERLUNE_SCAN_RUNS="${TAMBERLUNE_SCAN_RUNS:-4}"
  xvfb-run -a -s "-screen 0 1920x1080x24" sh -c \
    'openbox >/dev/null 2>&1 & wm=$!; sleep 1; ctest --output-on-failure -j "$1" --output-log "$2"; rc=$?; kill $wm 2>/dev/null; exit $rc' \
    sh "$jobs" "$asan/ctest-output.log" )
bash "$root/scripts/check-test-run.sh" "$asan/ctest-output.log"
echo "sanitizers: sanitizer tree built and tested in $(( $(date +%s) - start )) s"

start=$(date +%s)
# Its ThreadSanitizer programs are the main tree's, which runs them.
cmake -S "$root" -B "$nojuce" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBERLUNE_WITH_JUCE=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAMBERLUNE_TSAN_TESTS=OFF
cmake --build "$nojuce" -j "$jobs"
( cd "$nojuce" && ctest --output-on-failure -j "$jobs" --output-log "$nojuce/ctest-output.log" )
bash "$root/scripts/check-test-run.sh" "$nojuce/ctest-output.log"
echo "sanitizers: JUCE-free tree built and tested in $(( $(date +%s) - start )) s"
