#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display is present,
# otherwise headless for a few seconds of game time, writing a screenshot.
# Extra arguments go to the program (see `quarry-deal --help`).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/install-deps.sh"

# Let ccache share results between clones in different folders.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true

BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target quarry-deal qd_app_data

# Exit code 3: no window could be opened (no display reachable).
NO_WINDOW=3
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  set +e
  "$BUILD/quarry-deal" "$@"
  rc=$?
  set -e
  if [ "$rc" -ne "$NO_WINDOW" ]; then
    exit "$rc"
  fi
  echo "The display could not be used; running headless instead."
fi

SHOT="$BUILD/screenshots/headless.png"
SECONDS_TO_RUN=6
mkdir -p "$(dirname "$SHOT")"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$BUILD/quarry-deal" --headless --run-seconds "$SECONDS_TO_RUN" --screenshot "$SHOT" "$@"
echo "No display found: ran headless for $SECONDS_TO_RUN s of game time; screenshot written to $SHOT"
