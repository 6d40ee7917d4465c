#!/usr/bin/env bash
# Fetches JUCE 8 as Debian 13's source package through a private apt
# configuration kept in third_party/apt (git-ignored). The system's own apt
# sources are never touched; the mirror is read from the system's configuration.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$root/third_party"
juce_dir_glob="$dest/juce-8.*"

# Our own fixes to JUCE (scripts/patches/*.patch, paths relative to the JUCE
# folder). They go onto a freshly unpacked tree, and a stamp inside the tree
# records which patches it carries: when the patches change, the tree is
# unpacked again from the source package already downloaded, so a tree that
# carries an older version of a patch is never patched twice.
patches_stamp() {
  cat "$root"/scripts/patches/*.patch 2>/dev/null | sha256sum | cut -d' ' -f1
}

apply_patches() {
  local juce_dir
  juce_dir=$(ls -d $juce_dir_glob | head -n 1)
  for patch_file in "$root"/scripts/patches/*.patch; do
    [ -e "$patch_file" ] || continue
    if ! patch -d "$juce_dir" -p1 --forward --silent --no-backup-if-mismatch <"$patch_file"; then
      echo "fetch-juce: $(basename "$patch_file") does not apply to $juce_dir" >&2
      exit 1
    fi
    echo "fetch-juce: applied $(basename "$patch_file")"
  done
  patches_stamp >"$juce_dir/.tamberlune-patches"
}

if compgen -G "$juce_dir_glob/CMakeLists.txt" >/dev/null; then
  juce_dir=$(ls -d $juce_dir_glob | head -n 1)
  if [ "$(cat "$juce_dir/.tamberlune-patches" 2>/dev/null)" = "$(patches_stamp)" ]; then
    echo "fetch-juce: already present: $juce_dir"
    exit 0
  fi
  dsc=$(ls "$dest"/juce_8.*.dsc 2>/dev/null | head -n 1 || true)
  if [ -n "$dsc" ]; then
    echo "fetch-juce: unpacking $juce_dir again for changed patches"
    rm -rf "$juce_dir"
    ( cd "$dest" && dpkg-source -x "$(basename "$dsc")" >/dev/null )
    apply_patches
    exit 0
  fi
  rm -rf "$juce_dir"
fi
mirror=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list)
fi
[ -n "$mirror" ] || { echo "fetch-juce: no Debian mirror found in the apt configuration" >&2; exit 1; }
apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$dest"
echo "deb-src $mirror trixie main" > "$apt_dir/sources.list"
opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
      -o "Dir::State::lists=$apt_dir/lists" -o "Dir::Cache::archives=$apt_dir/archives")
apt-get "${opts[@]}" update -q </dev/null
( cd "$dest" && apt-get "${opts[@]}" source -q juce </dev/null )
ls -d $juce_dir_glob
apply_patches
