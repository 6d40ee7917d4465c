#!/usr/bin/env bash
# Checks the output of a ctest run (its --output-log) for what passes unnoticed:
#  - a test skipped where it should have run: scripts/test.sh and test-sanitizers.sh
#    give every test what it asks for (an X server, a window manager, XTEST), so a
#    skip there means a test lost its environment. TAMBERLUNE_ALLOWED_SKIPS (an
#    extended regular expression that must match a whole test name) lets named
#    tests skip, for a machine that really lacks something; unset, none may.
#    Disabled tests are not skips.
#  - a test name that is not stable and readable: a name is letters, digits and
#    underscores in parts joined by "." or "/", and a parameterised case carries a
#    name of its own, not its index.
# Prints each finding and a count, and fails when there is one.
# Usage: check-test-run.sh <ctest output log>
set -euo pipefail
log="$1"
[ -r "$log" ] || { echo "check-test-run: no ctest output at $log" >&2; exit 1; }
allowed="${TAMBERLUNE_ALLOWED_SKIPS:-}"

skips=0
while IFS= read -r name; do
  if [ -n "$allowed" ] && [[ "$name" =~ ^($allowed)$ ]]; then
    echo "check-test-run: skipped, as allowed: $name"
    continue
  fi
  echo "check-test-run: skipped where it should have run: $name" >&2
  skips=$((skips + 1))
done < <(sed -n -E 's/^[[:space:]]+[0-9]+ - (.+) \(Skipped\)$/\1/p' "$log")

names=0
while IFS= read -r name; do
  if ! [[ "$name" =~ ^[A-Za-z0-9_]+([./][A-Za-z0-9_]+)*$ ]] || [[ "$name" =~ /[0-9]+$ ]]; then
    echo "check-test-run: not a stable, readable test name: $name" >&2
    names=$((names + 1))
  fi
done < <(sed -n -E 's/^[[:space:]]+Start[[:space:]]+[0-9]+: (.+)$/\1/p' "$log")

if [ "$skips" -gt 0 ] || [ "$names" -gt 0 ]; then
  echo "check-test-run: $skips unexpected skip(s), $names unreadable name(s)" >&2
  exit 1
fi
echo "check-test-run: no unexpected skip, every name readable"
