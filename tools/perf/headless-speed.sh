#!/usr/bin/env bash
# Headless speed: runs the game headless on a fresh data folder for a given
# game time (30 s by default: a new player's first level, dealt, with the HUD)
# and prints the wall time it took and the program's frame statistics.
#
#   tools/perf/headless-speed.sh [--program FILE] [--seconds S] [--runs N] [-- extra program options]
#
# Extra options go to the program, e.g. `-- --draw-every-frame --whole-frames`
# to draw every frame whole, as a window did before frames were kept.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
PROGRAM="$ROOT/build/quarry-deal"
GAME_SECONDS=30
RUNS=1
while [ $# -gt 0 ]; do
  case "$1" in
    --program) PROGRAM="$2"; shift 2 ;;
    --seconds) GAME_SECONDS="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
APP_DIR="${QD_APP_DIR:-$(dirname "$PROGRAM")/app}"
STATS=()
if "$PROGRAM" --help 2>&1 | grep -q -- --frame-stats; then STATS=(--frame-stats); fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
for run in $(seq 1 "$RUNS"); do
  rm -rf "$WORK/data"
  start=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$PROGRAM" --headless --app-dir "$APP_DIR" --data-dir "$WORK/data" \
    --run-seconds "$GAME_SECONDS" "${STATS[@]}" "$@" >"$WORK/log" 2>&1 || { cat "$WORK/log" >&2; exit 1; }
  end=$(date +%s.%N)
  wall=$(echo "$end - $start" | bc)
  echo "run $run: $GAME_SECONDS s of game time in $wall s of wall time ($(echo "scale=1; $GAME_SECONDS / $wall" | bc)x real time)"
  grep -o 'frame stats:.*' "$WORK/log" || true
done
