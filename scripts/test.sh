#!/usr/bin/env bash
# Installs what the tests need when it is missing (Debian packages), builds,
# and runs every test.
#   scripts/test.sh              the normal build, in build/test (preset "test")
#   scripts/test.sh --sanitize   AddressSanitizer and UndefinedBehaviorSanitizer, in build/asan
#   scripts/test.sh --clang      the normal build with clang++ (and libstdc++), in build/clang
#   scripts/test.sh --gcc11      the normal build with g++ 11, in build/gcc11
#   scripts/test.sh --portable   the portable POSIX side of the platform seam, in build/portable
#   scripts/test.sh --musl       the end-to-end tests, in build/musl-e2e, against the static musl
#                                programs that scripts/cross.sh musl builds in build/cross/musl
# All build with warnings as errors. JOBS, when set, is the number of
# parallel build and test jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="scripts/test.sh [--sanitize | --clang | --gcc11 | --portable | --musl]"
source scripts/arguments.sh
read_jobs

at_most_one "$@"
preset=test
case "${1:-}" in
  "") ;;
  --sanitize) preset=asan ;;
  --clang) preset=clang ;;
  --gcc11) preset=gcc11 ;;
  --portable) preset=portable ;;
  --musl) preset=musl-e2e ;;
  *) unknown_argument "$1" ;;
esac

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
if [ "$preset" = clang ]; then command -v clang++ >/dev/null 2>&1 || need+=(clang); fi
if [ "$preset" = gcc11 ]; then command -v g++-11 >/dev/null 2>&1 || need+=(g++-11); fi
command -v pkg-config >/dev/null 2>&1 || need+=(pkg-config)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/vterm.h ] || need+=(libvterm-dev)
# The character set tests make an ISO-8859-1 locale with localedef.
{ command -v localedef && [ -f /usr/share/i18n/locales/en_US ] && [ -f /usr/share/i18n/charmaps/ISO-8859-1.gz ]; } >/dev/null 2>&1 || need+=(locales)
source scripts/install-missing.sh

if [ "$preset" = musl-e2e ]; then bash scripts/cross.sh musl; fi
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
