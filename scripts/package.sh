#!/usr/bin/env bash
# Builds the Debian package from the release preset and checks it: the
# three programs, their gzipped manual pages, the copyright and the
# changelog are in it; each program, unpacked into a temporary root,
# answers --version with the package's version and ends its --help with
# the installed manual page; the manual pages show the version through man -l
# and pass mandoc's lint with no warning, and the package passes lintian
# with no error (man, mandoc and lintian are installed when missing).
# Then the Windows zip from the mingw-w64 cross build (scripts/cross.sh
# windows-x86_64): the three programs, the README and docs/, the LICENSE and the
# manual pages as text; unpacked, each program answers --version under wine.
#   scripts/package.sh   leaves build/release/consoleprograms_VERSION_ARCH.deb
#                        and build/cross/windows-x86_64/consoleprograms-VERSION-win64.zip
# JOBS, when set, is the number of parallel build jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="scripts/package.sh"
source scripts/arguments.sh
read_jobs
[ $# -eq 0 ] || unknown_argument "$1"

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
# CPack reads the programs' libraries with dpkg-shlibdeps and finds the
# programs among the files with file.
command -v dpkg-shlibdeps >/dev/null 2>&1 || need+=(dpkg-dev)
command -v file >/dev/null 2>&1 || need+=(file)
command -v mandoc >/dev/null 2>&1 || need+=(mandoc)
command -v lintian >/dev/null 2>&1 || need+=(lintian)
command -v man >/dev/null 2>&1 || need+=(man-db)
command -v unzip >/dev/null 2>&1 || need+=(unzip)
source scripts/install-missing.sh

cmake --preset release
cmake --build --preset release -j "$jobs"
rm -f build/release/consoleprograms_*.deb
(cd build/release && cpack -G DEB)
debs=(build/release/consoleprograms_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package: expected one package, found ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

fail() {
  echo "package: $*" >&2
  exit 1
}
dpkg-deb --field "$deb" Package Version Maintainer Depends
version=$(dpkg-deb --field "$deb" Version)
[ "$(dpkg-deb --field "$deb" Package)" = consoleprograms ] || fail "wrong package name"

echo "contents of $deb:"
listing=$(dpkg-deb -c "$deb")
echo "$listing"
for file in usr/bin/wordfreq usr/bin/custindex usr/bin/custdat \
  usr/share/man/man1/wordfreq.1.gz usr/share/man/man1/custindex.1.gz \
  usr/share/man/man1/custdat.1.gz usr/share/doc/consoleprograms/copyright \
  usr/share/doc/consoleprograms/changelog.gz; do
  grep -qE "^-[-rwx]{9} root/root .* \./$file\$" <<<"$listing" || fail "$file is missing"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for program in wordfreq custindex custdat; do
  # No terminal is needed: --version never touches it.
  answer=$("$root/usr/bin/$program" --version </dev/null) || fail "$program --version failed"
  [ "$answer" = "$program $version" ] || fail "$program --version said '$answer', not '$program $version'"
  manual=$("$root/usr/bin/$program" --help </dev/null | tail -n 1)
  [ "$manual" = "The manual: man $program" ] || fail "$program --help ends with '$manual'"
  page="$root/usr/share/man/man1/$program.1.gz"
  gzip --test "$page" || fail "$program.1.gz is no gzip file"
  zcat "$page" | head -n 1 | grep -qF "\"consoleprograms $version\"" ||
    fail "$program.1.gz does not name version $version"
done

# The built pages, as man -l shows them before anything is installed,
# name the version in their footer.
for program in wordfreq custindex custdat; do
  MANWIDTH=80 man -l "build/release/man/$program.1" 2>/dev/null | tail -n 1 |
    grep -qF "consoleprograms $version" ||
    fail "man -l build/release/man/$program.1 shows no version $version"
done

# Style notes are shown; a warning or worse fails (mandoc's status 2 and up).
lint_status=0
mandoc -T lint -W style build/release/man/*.1 || lint_status=$?
[ "$lint_status" -lt 2 ] || fail "the manual pages have mandoc warnings"

# Errors and warnings are shown; an error fails.
lintian --fail-on error "$deb" || fail "lintian found an error in $deb"
echo "package: $deb checked (version $version)"

# The Windows zip: the cross build laid out for it, in one folder.
bash scripts/cross.sh windows-x86_64 >/dev/null
windir=build/cross/windows-x86_64
cmake -S . -B "$windir" -DCONSOLE_ZIP_PACKAGE=ON -DCMAKE_INSTALL_BINDIR=. >/dev/null
cmake --build "$windir" -j "$jobs" >/dev/null
rm -f "$windir"/consoleprograms-*.zip
(cd "$windir" && cpack -G ZIP >/dev/null)
zips=("$windir"/consoleprograms-*.zip)
[ ${#zips[@]} -eq 1 ] || fail "expected one zip, found ${zips[*]}"
zip=${zips[0]}
folder=$(basename "$zip" .zip)
[ "$folder" = "consoleprograms-$version-win64" ] || fail "$zip is not named for version $version"
echo "contents of $zip:"
listing=$(unzip -Z1 "$zip")
echo "$listing"
for file in wordfreq.exe custindex.exe custdat.exe README.md LICENSE \
  wordfreq.txt custindex.txt custdat.txt docs/*.md; do
  grep -qxF "$folder/$file" <<<"$listing" || fail "$file is missing from $zip"
done
unzip -q "$zip" -d "$root/zip"
source scripts/wine-prefix.sh
for program in wordfreq custindex custdat; do
  answer=$(timeout 60 wine "$root/zip/$folder/$program.exe" --version </dev/null) ||
    fail "$program.exe --version failed under wine"
  [ "$answer" = "$program $version" ] ||
    fail "$program.exe --version said '$answer', not '$program $version'"
  grep -qF "consoleprograms $version" "$root/zip/$folder/$program.txt" ||
    fail "$program.txt does not name version $version"
done
echo "package: $zip checked (version $version)"
