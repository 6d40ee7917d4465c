#!/usr/bin/env bash
# Fetches JUCE 8 as Debian 13's source package through a private apt
# configuration kept in third_party/apt (git-ignored). The system's own apt
# sources are never touched; the mirror is read from the system's configuration.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$root/third_party"
juce_dir_glob="$dest/juce-8.*"
if compgen -G "$juce_dir_glob/CMakeLists.txt" >/dev/null; then
  echo "fetch-juce: already present: $(ls -d $juce_dir_glob)"
  exit 0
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
