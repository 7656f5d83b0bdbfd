#!/usr/bin/env bash
# Builds the tests of the Windows console's plain code (its key events,
# control events and output), and of the plain code above the platform seam
# (the screen rules, the line editor, the word index and tree, the record),
# for Windows with mingw-w64, against a GoogleTest built the same way from
# Debian's sources in /usr/src/googletest (the googletest package; nothing
# is downloaded), and runs them under wine
# in the project's wine prefix (build/wine). Then runs each Windows program
# of scripts/cross.sh windows-x86_64 under wine once (its --version), and
# the end-to-end suite against them (the windows-e2e preset, in
# build/windows-e2e), each case that wine cannot run skipped, saying why.
#   scripts/windows-tests.sh
# JOBS, when set, is the number of parallel build jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="scripts/windows-tests.sh"
source scripts/arguments.sh
read_jobs
[ $# -eq 0 ] || unknown_argument "$1"

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
command -v pkg-config >/dev/null 2>&1 || need+=(pkg-config)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/vterm.h ] || need+=(libvterm-dev)
source scripts/install-missing.sh
source scripts/wine-prefix.sh

toolchain="$PWD/cmake/toolchains/x86_64-windows-mingw.cmake"
gtest=build/cross/gtest-mingw
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  # Without threads: the tests are single-threaded, as the programs are.
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
    -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j "$jobs" >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi

dir=build/cross/windows-x86_64-tests
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCONSOLE_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCONSOLE_WINDOWS_SIDE_TESTS=ON \
  -DGTest_DIR="$PWD/$gtest/install/lib/cmake/GTest" >/dev/null
tests=(console_events_tests console_plain_tests core_plain_tests custdat_plain_tests customer_record_plain_tests
  wordfreq_plain_tests)
cmake --build "$dir" -j "$jobs" --target "${tests[@]}"
for test in "${tests[@]}"; do
  timeout 300 wine "$dir/bin/$test.exe"
done
# The programs of the cross build (already built when CI ran it before).
bash scripts/cross.sh windows-x86_64 >/dev/null
programs=build/cross/windows-x86_64/bin
for program in wordfreq custindex custdat; do
  version=$(timeout 60 wine "$programs/$program.exe" --version)
  echo "under wine: $version"
  [[ $version == "$program "* ]] || {
    echo "windows-tests: $program.exe --version answered: $version" >&2
    exit 1
  }
done
# The end-to-end cases under wine. One wine server for them all, so that
# each program starts in a tenth of a second rather than with a new wine
# session (the server is this prefix's own, ended here). One that lingers
# from the runs above is ended first: it would refuse to stay.
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
timeout 60 wine "$programs/wordfreq.exe" --version >/dev/null
cmake --preset windows-e2e >/dev/null
cmake --build --preset windows-e2e -j "$jobs" >/dev/null
# The whole suite, as on Unix: standard error stays on the terminal there
# (wine's console host draws only on a terminal that standard output or
# error is), and what wine cannot do is skipped case by case (emulation.h).
ctest --preset windows-e2e -j "$jobs"
echo "windows tests: passed under wine"
