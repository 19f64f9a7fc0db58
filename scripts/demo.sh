#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the demo and runs it: the real
# window when an X display is reachable, otherwise the demo's scripted tour
# on the headless backend, which saves a picture of the window after each
# step and says where.
#   BUILD_DIR  build folder (default: build)
#   TOUR_DIR   folder of the tour and its pictures (default: BUILD_DIR/demo-tour)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR" -j "$(nproc)" --target pxdemo
BIN="$(cd "$BUILD_DIR/bin" && pwd)"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  # The demo reads genlogo.wmf and demo.plx from where it runs.
  cd "$BIN"
  W16_BACKEND=x11 exec ./pxdemo
fi

TOUR_DIR=${TOUR_DIR:-$BUILD_DIR/demo-tour}
mkdir -p "$TOUR_DIR"
TOUR_DIR="$(cd "$TOUR_DIR" && pwd)"
rm -f "$TOUR_DIR"/*.png "$TOUR_DIR"/tour.txt
# A folder of its own, so that the tour's "Save settings" leaves the
# settings file beside the program alone.
cp demo/genlogo.wmf demo/demo.plx "$TOUR_DIR"/
echo "No X display: running the scripted tour headless."
cd "$TOUR_DIR"
status=0
W16_BACKEND=headless "$BIN/pxdemo" --script "$TOUR_DIR" || status=$?
echo
echo "Pictures of the tour, in $TOUR_DIR:"
ls -1 "$TOUR_DIR"/*.png
exit $status
