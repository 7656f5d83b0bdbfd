#!/usr/bin/env bash
# The project's layout is clang-format's, with .clang-format.
#   scripts/format.sh           rewrites every C++ file that differs
#   scripts/format.sh --check   changes nothing; fails naming each file that differs
set -euo pipefail
cd "$(dirname "$0")/.."

usage="scripts/format.sh [--check]"
source scripts/arguments.sh
at_most_one "$@"
check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) unknown_argument "$1" ;;
esac

need=()
command -v clang-format >/dev/null 2>&1 || need+=(clang-format)
source scripts/install-missing.sh

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if $check; then
  clang-format --dry-run -Werror "${files[@]}"
  echo "format: ${#files[@]} files as .clang-format lays them out"
else
  clang-format -i "${files[@]}"
fi
