#!/usr/bin/env bash
# Builds the programs for speed and runs the benchmark: each program in a
# pseudo-terminal next to sort | uniq -c and the cat floor.
#   scripts/bench.sh [RUNS]   runs per measurement (default 5)
# JOBS, when set, is the number of parallel build jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="scripts/bench.sh [RUNS]"
source scripts/arguments.sh
read_jobs
[ $# -le 1 ] || usage_error "one RUNS at most"
runs=${1-5}
require_positive_integer RUNS "$runs"

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
build/bench/bin/ptybench build/bench/bin "$work" "$runs"
