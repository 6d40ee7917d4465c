#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to installed plug-ins: installs what is
# missing, fetches JUCE, builds Tamberlune.vst3 and Tamberlune.clap and copies them
# to ~/.vst3 and ~/.clap.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMBERLUNE_BUILD_DIR:-$root/build}"
jobs="${TAMBERLUNE_JOBS:-$(nproc)}"
bash "$root/scripts/configure.sh"
targets=(Tamberlune_VST3)
if grep -q "^Tamberlune_CLAP" <(cmake --build "$build" --target help 2>/dev/null | sed 's/^[[:space:]]*//; s/:.*//'); then
  targets+=(Tamberlune_CLAP)
fi
cmake --build "$build" --target "${targets[@]}" -j "$jobs"

vst3="$build/plugin/Tamberlune_artefacts/Release/VST3/Tamberlune.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Tamberlune.vst3"
cp -r "$vst3" "$HOME/.vst3/"
echo "installed $HOME/.vst3/Tamberlune.vst3"
clap="$build/plugin/clap/Tamberlune.clap"
if [ -f "$clap" ]; then
  mkdir -p "$HOME/.clap"
  cp "$clap" "$HOME/.clap/Tamberlune.clap"
  # The licence of the typeface compiled into the editor goes beside the module
  # (the VST3 bundle carries its copy in Contents/Resources).
  cp "$build/plugin/clap/DejaVu-Fonts-LICENSE.txt" "$HOME/.clap/Tamberlune-DejaVu-Fonts-LICENSE.txt"
  echo "installed $HOME/.clap/Tamberlune.clap"
fi
