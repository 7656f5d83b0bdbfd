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

# libFuzzer's runtime is there when clang++ links a fuzz target that does
# nothing: the compiler looks for it where it keeps its runtimes, under the
# name it gives them for its own processor.
fuzzer_links() {
  local dir status=0
  dir=$(mktemp -d)
  printf '%s\n' '#include <cstddef>' \
    'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, std::size_t) { return 0; }' \
    >"$dir/nothing_fuzz.cpp"
  clang++ -fsanitize=fuzzer "$dir/nothing_fuzz.cpp" -o "$dir/nothing_fuzz" >/dev/null 2>&1 || status=1
  rm -rf "$dir"
  return $status
}

need=()
if ! command -v clang++ >/dev/null 2>&1; then
  need+=(clang libclang-rt-dev)
elif ! fuzzer_links; then
  need+=(libclang-rt-dev)
fi
source scripts/install-missing.sh
fuzzer_links || { echo "fuzz.sh: clang++ links no fuzz target: libFuzzer's runtime is missing" >&2; exit 1; }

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
