#!/usr/bin/env bash
# Builds the programs for speed and runs the benchmark: each program in a
# pseudo-terminal next to sort | uniq -c and the cat floor.
#   scripts/bench.sh [RUNS]   runs per measurement (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCONSOLE_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
build/release/bin/ptybench build/release/bin "$work" "${1:-5}"
