#!/usr/bin/env bash
# Checks the include order, then builds and runs every test: the normal
# build, the ASan + UBSan build, and the fuzz targets (clang, ASan + UBSan),
# each run for a fixed number of inputs over its committed corpus. Exits
# non-zero when anything fails.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/install-deps.sh"
# The include order of the game's folders, before the builds: it takes a
# moment and names every include against the order.
python3 "$ROOT/tools/check-includes.py" "$ROOT"

# Let ccache share results between clones in different folders.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true

JOBS="$(nproc)"
export CTEST_OUTPUT_ON_FAILURE=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_build() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure
}

run_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Line tables only: sanitizer reports keep file and line, and the build takes
# a fraction of the disk that full debug information needs.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DQD_SANITIZE=ON -DQD_BUILD_BENCHMARKS=OFF
# The fuzz targets only: the game's program and tests are built above.
cmake -S "$ROOT" -B "$ROOT/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_FUZZ=ON \
  -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$ROOT/build-fuzz" -j "$JOBS" --target qd_fuzz
ctest --test-dir "$ROOT/build-fuzz" -j "$JOBS" --output-on-failure
echo "All tests passed."
