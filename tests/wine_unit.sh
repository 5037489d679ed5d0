#!/usr/bin/env bash
# Runs a Windows unit test program under Wine in the prefix PREFIX, made on
# first use and kept for the build's other unit tests.
# Usage: wine_unit.sh PREFIX PROGRAM.EXE [ARGUMENT...]
set -u
. "$(dirname "$0")/wine_env.sh"
[ -n "$wine" ] || { echo "no Wine (Debian's wine)" >&2; exit 1; }
export WINEPREFIX=$1
shift
exec "$wine" "$@"
