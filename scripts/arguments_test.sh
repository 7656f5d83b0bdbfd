#!/usr/bin/env bash
# The scripts' argument checks, run by CTest: each bad count, time, option
# or JOBS is one line on standard error and status 2, before anything is
# built or installed.
set -uo pipefail
cd "$(dirname "$0")/.."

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

for script in scripts/bench.sh scripts/fuzz.sh; do
  for bad in 0 abc -1 1x 1.5 "" " 2" 1234567890; do expect_usage_error "$script" "$bad"; done
  expect_usage_error "$script" 1 2
done
expect_usage_error scripts/test.sh --bogus
expect_usage_error scripts/test.sh --clang --sanitize
expect_usage_error scripts/package.sh extra
for bad in 0 abc -2; do
  for script in scripts/bench.sh scripts/fuzz.sh scripts/test.sh scripts/package.sh; do
    JOBS=$bad expect_usage_error "$script"
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "argument checks: all passed"
