#!/usr/bin/env bash
# Configures (once) and builds the project with Ninja into build/.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${LEDRA_BUILD_DIR:-$raiz/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" -j "$(nproc)"
