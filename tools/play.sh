#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display is present,
# otherwise headless for a few seconds of game time, writing a screenshot.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/install-deps.sh"

BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target quarry-deal qd_app_data

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD/quarry-deal" "$@"
fi

SHOT="$BUILD/screenshots/headless.png"
mkdir -p "$(dirname "$SHOT")"
"$BUILD/quarry-deal" --headless --run-seconds 6 --screenshot "$SHOT" "$@"
echo "No display found: ran headless for 6 s of game time; screenshot written to $SHOT"
