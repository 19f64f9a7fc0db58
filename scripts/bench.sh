#!/usr/bin/env bash
# Builds the benchmarks (optimised) and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"
echo "cores: $(nproc)"
for b in "$BUILD_DIR"/bin/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  W16_BACKEND=headless "$b" --benchmark_min_time=0.2 "$@"
done
