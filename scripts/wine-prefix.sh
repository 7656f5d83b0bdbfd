# Sourced by the scripts that run Windows programs: wine (Debian's wine64)
# installed when missing, and the project's own wine prefix in
# build/wine, made once with a bound so that wine's first start cannot hang
# a run. Wine's own diagnostics are kept out of the programs' standard
# error. Sets WINEPREFIX and WINEDEBUG, exported.
need=()
command -v wine >/dev/null 2>&1 || need+=(wine wine64)
command -v timeout >/dev/null 2>&1 || need+=(coreutils)
source scripts/install-missing.sh
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all
# No Mono and no Gecko: nothing here needs .NET or HTML, and wine would
# offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  timeout 300 wineboot -i >/dev/null 2>&1 || {
    echo "wine: could not make the prefix $WINEPREFIX within 300 s" >&2
    exit 1
  }
fi
