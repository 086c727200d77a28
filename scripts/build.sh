#!/usr/bin/env bash
# Configures (once) and builds the project with Ninja into build/.
#   scripts/build.sh [TARGET...]   the targets to build (default: everything, the tests included)
#   LEDRA_BUILD_DIR  build folder (default: build/)
#   LEDRA_JOBS       parallel compile jobs (default: every core)
#   LEDRA_WERROR     ON: the compiler's warnings are errors (CI sets it); set, it configures again
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${LEDRA_BUILD_DIR:-$raiz/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Paths relative to the checkout, so that a second checkout of the tree reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$raiz}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$build/build.ninja" ] || [ -n "${LEDRA_WERROR:-}" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEDRA_WERROR="${LEDRA_WERROR:-OFF}"
fi
alvos=()
for alvo in "$@"; do alvos+=(--target "$alvo"); done
cmake --build "$build" -j "${LEDRA_JOBS:-$(nproc)}" "${alvos[@]}"
