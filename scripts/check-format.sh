#!/usr/bin/env bash
# Checks C++ files against .clang-format; prints each file that differs and fails
# if there is one. With arguments it checks those files; without, every tracked
# C++ file under engine/, ui_pro/, editor/, plugin/, tests/ and bench/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "check-format: clang-format is missing (Debian package clang-format)" >&2; exit 1; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -E '^(engine|ui_pro|editor|plugin|tests|bench)/')
fi
# The report goes to standard error as it is; no "tee /dev/stderr", which would reopen
# (and so truncate) a log file that standard error is redirected to.
report=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} sh -c \
  'clang-format --style=file "$1" | cmp -s - "$1" || echo "check-format: $1 differs from .clang-format (clang-format -i $1)"' sh {})
differing=0
if [ -n "$report" ]; then
  printf '%s\n' "$report" >&2
  differing=$(printf '%s\n' "$report" | wc -l)
fi
if [ "$differing" -gt 0 ]; then
  echo "check-format: $differing of ${#files[@]} files differ" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
