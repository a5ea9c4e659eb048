#!/usr/bin/env bash
# Idle CPU: opens the game in a window on a virtual X display (Xvfb,
# 1920 x 1080), lets the first screen settle, then measures the CPU the
# process uses over a while in which nobody touches it, in % of one core.
#
#   tools/perf/idle-cpu.sh [--program FILE] [--settle S] [--measure S] [-- extra program options]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
PROGRAM="$ROOT/build/quarry-deal"
SETTLE=15
MEASURE=10
while [ $# -gt 0 ]; do
  case "$1" in
    --program) PROGRAM="$2"; shift 2 ;;
    --settle) SETTLE="$2"; shift 2 ;;
    --measure) MEASURE="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
APP_DIR="${QD_APP_DIR:-$(dirname "$PROGRAM")/app}"
WORK="$(mktemp -d)"
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# A free display number.
DISPLAY_NUMBER=99
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
  DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
sleep 1
DISPLAY=":$DISPLAY_NUMBER" SDL_AUDIODRIVER=dummy "$PROGRAM" --app-dir "$APP_DIR" --data-dir "$WORK/data" \
  --size 1920x1080 "$@" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
sleep "$SETTLE"
ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$MEASURE"
after=$(ticks)
echo "idle CPU over $MEASURE s (after $SETTLE s): $(echo "scale=1; 100 * ($after - $before) / $hz / $MEASURE" | bc) % of a core"
echo "peak memory: $(grep VmHWM "/proc/$GAME_PID/status" | awk '{print $2 / 1024 " MB"}')"
