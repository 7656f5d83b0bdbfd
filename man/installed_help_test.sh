#!/usr/bin/env bash
# The installed programs name their installed manual pages: installs the
# build into a temporary prefix and reads the last line of each --help there,
# and checks that the page it names is installed; the build tree's programs
# also tell how to read the page the build made.
#   man/installed_help_test.sh CMAKE BUILD_DIR [LAUNCHER...]
# LAUNCHER: the words that start a program of another processor (its
# emulator), none for this machine's.
set -euo pipefail
cmake=$1
build=$2
launcher=("${@:3}")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
failures=0
for program in wordfreq custindex custdat; do
  installed=$("${launcher[@]}" "$prefix/bin/$program" --help </dev/null | tail -n 1)
  if [ "$installed" != "The manual: man $program" ]; then
    echo "FAILED: the installed $program --help ends with: $installed"
    failures=$((failures + 1))
  fi
  if ! ls "$prefix/share/man/man1/$program.1"* >/dev/null 2>&1; then
    echo "FAILED: no manual page $program.1 is installed"
    failures=$((failures + 1))
  fi
  built=$("${launcher[@]}" "$build/bin/$program" --help </dev/null | tail -n 1)
  if [ "$built" != "The manual: man $program (not installed: man -l build/man/$program.1)" ]; then
    echo "FAILED: the build's $program --help ends with: $built"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "installed help: all passed"
