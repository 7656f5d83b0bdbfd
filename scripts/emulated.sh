#!/usr/bin/env bash
# Runs the tests of another processor's build under qemu-user: the unit
# tests, built with the target's cross compiler (GoogleTest from the
# sources of Debian's libgtest-dev), in build/emulated/TARGET; then the
# end-to-end suite, built for this machine in build/emulated-e2e/TARGET,
# against the programs that scripts/cross.sh TARGET builds, each started
# under qemu. What qemu cannot do is skipped there, each test saying why.
# linux-i686's unit tests run on this x86-64 machine itself, through the
# sysroot's dynamic loader, as qemu-i386 hangs when a guest forks or starts
# a thread; its programs, which do neither, run under qemu-i386, whose
# system calls are this machine's, as the end-to-end suite reads them.
#   scripts/emulated.sh TARGET   (linux-i686 | linux-armhf | linux-aarch64 | linux-s390x)
# JOBS, when set, is the number of parallel build and test jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="scripts/emulated.sh linux-i686 | linux-armhf | linux-aarch64 | linux-s390x"
source scripts/arguments.sh
read_jobs

[ $# -eq 1 ] || usage_error "one TARGET"
case "$1" in
  linux-i686) qemu=qemu-i386 triple=i686-linux-gnu ;;
  linux-armhf) qemu=qemu-arm triple=arm-linux-gnueabihf ;;
  linux-aarch64) qemu=qemu-aarch64 triple=aarch64-linux-gnu ;;
  linux-s390x) qemu=qemu-s390x triple=s390x-linux-gnu ;;
  *) unknown_argument "$1" ;;
esac
target=$1

need=()
command -v "$qemu" >/dev/null 2>&1 || need+=(qemu-user)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(libgtest-dev)
[ -f /usr/include/vterm.h ] || need+=(libvterm-dev)
command -v pkg-config >/dev/null 2>&1 || need+=(pkg-config)
source scripts/install-missing.sh

bash scripts/cross.sh "$target"

units=build/emulated/$target
cmake -S . -B "$units" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONSOLE_WARNINGS_AS_ERRORS=ON \
  -DBUILD_TESTING=ON -DCONSOLE_BUILD_E2E=OFF -DCONSOLE_GTEST_SOURCES=/usr/src/googletest \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$target.cmake"
cmake --build "$units" -j "$jobs"
# The tests that look at the manual pages and the scripts are this
# machine's, run by the native suite.
ctest --test-dir "$units" -j "$jobs" --output-on-failure -E '^(ScriptArguments|FailureLocationsTest)'

e2e=build/emulated-e2e/$target
cmake -S . -B "$e2e" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONSOLE_WARNINGS_AS_ERRORS=ON \
  -DBUILD_TESTING=ON -DCONSOLE_E2E_PROGRAMS="$PWD/build/cross/$target/bin" \
  "-DCONSOLE_E2E_LAUNCHER=$(command -v "$qemu");-L;/usr/$triple"
cmake --build "$e2e" -j "$jobs" --target e2e_tests
ctest --test-dir "$e2e" -j "$jobs" --output-on-failure -L e2e
