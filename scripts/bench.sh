#!/usr/bin/env bash
# Builds the programs for speed and runs the benchmark: each program in a
# pseudo-terminal next to sort | uniq -c and the cat floor.
#   scripts/bench.sh [RUNS]   runs per measurement (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
build/bench/bin/ptybench build/bench/bin "$work" "${1:-5}"
