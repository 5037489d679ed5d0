#!/usr/bin/env bash
# Runs a Windows unit test program under Wine in the prefix PREFIX, made on
# first use and kept for the build's other unit tests.
# Usage: wine_unit.sh PREFIX PROGRAM.EXE [ARGUMENT...]
set -u
wine=$(command -v wine || command -v wine64 || command -v /usr/lib/wine/wine64) ||
  { echo "no Wine (Debian's wine)" >&2; exit 1; }
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
exec "$wine" "$@"
