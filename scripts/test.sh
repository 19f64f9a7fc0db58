#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
#   BUILD_DIR   build folder (default: build)
#   CMAKE_ARGS  extra configure arguments (e.g. -DW16_SANITIZE=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$(nproc)"
export W16_BACKEND=headless
# The tests see no user settings: the system settings file is one that does
# not exist unless a test writes it.
mkdir -p "$BUILD_DIR/test-output"
export W16_WININI="$PWD/$BUILD_DIR/test-output/win.ini"
rm -f "$W16_WININI"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
