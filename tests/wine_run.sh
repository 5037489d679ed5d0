#!/usr/bin/env bash
# Runs a Windows test program under Wine, in a fresh prefix, and exits with
# its status; 77 (skipped) when Wine cannot start.
# Usage: wine_run.sh PROGRAM.EXE [ARGUMENT...]
set -u
. "$(dirname "$0")/wine_prefix.sh"
trap wine_cleanup EXIT
timeout 300 "$wine" "$@"
