#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into its own folder
# (build-sanitize/ unless LEDRA_BUILD_DIR says otherwise) and runs the whole suite there, window
# tests offscreen. Any finding stops the test that made it and is printed with its stack: every
# one is a defect. Extra arguments go to ctest (for example -R test_posting).
#   LEDRA_JOBS  parallel compile jobs (default: every core)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${LEDRA_BUILD_DIR:-$raiz/build-sanitize}"
"$raiz/scripts/deps.sh"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$raiz}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
# GCC's flow analysis of the instrumented code reports uninitialised reads and overlapping copies
# inside the standard library's string, variant, function and regex that the plain build (where
# CI makes every warning an error) does not: those two kinds are not asked of this build, whose
# sanitizers check the copies themselves at run time.
avisos="-Wno-maybe-uninitialized -Wno-restrict"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$flags $avisos" -DCMAKE_C_FLAGS="$flags $avisos" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$build" -j "${LEDRA_JOBS:-$(nproc)}"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# Leaks are reported too; the engine's own one-time caches live until the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --output-on-failure -j "${LEDRA_JOBS:-$(nproc)}" --timeout 1800 "$@"
