#!/usr/bin/env bash
# The scripts' argument checks, run by CTest: each bad count, time, option
# or JOBS is one line on standard error and status 2, and -h or --help the
# usage on standard output and status 0, before anything is built or
# installed.
#   scripts/arguments_test.sh
set -uo pipefail
cd "$(dirname "$0")/.."
usage="scripts/arguments_test.sh"
source scripts/arguments.sh
[ $# -eq 0 ] || unknown_argument "$1"

failures=0
# expect_usage_error SCRIPT_AND_ARGUMENTS... : with the environment as set
expect_usage_error() {
  local err status
  err=$(bash "$@" 2>&1 >/dev/null </dev/null)
  status=$?
  local lines
  lines=$(printf '%s\n' "$err" | wc -l)
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || [[ $err != "$1: "*"(usage: $1"* ]]; then
    echo "FAILED: ${JOBS+JOBS=$JOBS }$*: status $status, said: $err"
    failures=$((failures + 1))
  fi
}

# expect_message TEXT SCRIPT_AND_ARGUMENTS... : the usage error's exact words
expect_message() {
  local text=$1 err
  shift
  err=$(bash "$@" 2>&1 >/dev/null </dev/null)
  if [ "$err" != "$text" ]; then
    echo "FAILED: $*: said: $err, not: $text"
    failures=$((failures + 1))
  fi
}

# expect_help SCRIPT OPTION : the usage line first, then the header comment,
# on standard output alone, status 0
expect_help() {
  local out err status
  err=$(bash "$1" "$2" 2>&1 >/dev/null </dev/null)
  out=$(bash "$1" "$2" 2>/dev/null </dev/null)
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$err" ] || [[ $out != "usage: $1"* ]] ||
    [[ $out != *$'\n'"  $1"* ]]; then
    echo "FAILED: $1 $2: status $status, said: $out, on standard error: $err"
    failures=$((failures + 1))
  fi
}

for script in scripts/bench.sh scripts/fuzz.sh; do
  for bad in 0 abc -1 1x 1.5 "" " 2" 1234567890; do expect_usage_error "$script" "$bad"; done
  expect_usage_error "$script" 1 2
done
expect_usage_error scripts/test.sh --bogus
expect_usage_error scripts/test.sh --clang --sanitize
expect_usage_error scripts/test.sh --portable --musl
expect_usage_error scripts/test.sh --gcc11 --clang
expect_usage_error scripts/package.sh extra
expect_usage_error scripts/cross.sh windows
expect_usage_error scripts/cross.sh musl all
expect_usage_error scripts/emulated.sh
expect_usage_error scripts/emulated.sh musl
expect_usage_error scripts/emulated.sh linux-s390x linux-i686
expect_usage_error scripts/package.sh --bogus
expect_usage_error scripts/windows-tests.sh extra
for arguments in --bogus -x "--check extra" "--check --check" extra; do
  # shellcheck disable=SC2086
  expect_usage_error scripts/format.sh $arguments
done
expect_message "scripts/format.sh: unknown option '--bogus' (usage: scripts/format.sh [--check])" \
  scripts/format.sh --bogus
expect_message "scripts/format.sh: unexpected argument 'extra' (usage: scripts/format.sh [--check])" \
  scripts/format.sh --check extra
expect_message "scripts/test.sh: one option at most, not also '--sanitize' (usage: scripts/test.sh [--sanitize | --clang | --gcc11 | --portable | --musl])" \
  scripts/test.sh --clang --sanitize
expect_message "scripts/package.sh: unexpected argument \$'\\E[2J' (usage: scripts/package.sh)" \
  scripts/package.sh $'\e[2J'
for script in scripts/bench.sh scripts/fuzz.sh scripts/test.sh scripts/package.sh \
  scripts/format.sh scripts/arguments_test.sh scripts/cross.sh scripts/emulated.sh scripts/windows-tests.sh; do
  for option in -h --help; do
    expect_help "$script" "$option"
    # Even with a JOBS that would be refused.
    JOBS=abc expect_help "$script" "$option"
  done
done
for bad in 0 abc -2; do
  for script in scripts/bench.sh scripts/fuzz.sh scripts/test.sh scripts/package.sh scripts/cross.sh \
    scripts/windows-tests.sh; do
    JOBS=$bad expect_usage_error "$script"
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "argument checks: all passed"
