#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (Debian's clang and its
# runtime, installed when missing) and runs each for a while.
#   scripts/fuzz.sh [SECONDS]   each target for SECONDS (default 60)
# Findings are written to build/fuzz/findings; seed corpora are fuzz/corpus.
# JOBS, when set, is the number of parallel build jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="scripts/fuzz.sh [SECONDS]"
source scripts/arguments.sh
read_jobs
[ $# -le 1 ] || usage_error "one SECONDS at most"
seconds=${1-60}
require_positive_integer SECONDS "$seconds"

need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
source scripts/install-missing.sh

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"

mkdir -p build/fuzz/findings
for target in wordlist custfile keyline screen treebuild; do
  work=$(mktemp -d)
  echo "fuzzing $target for ${seconds}s"
  build/fuzz/bin/${target}_fuzz -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/findings/${target}- "$work" fuzz/corpus/$target 2>&1 | tail -n 3
  rm -rf "$work"
done
echo "fuzzing found nothing"
