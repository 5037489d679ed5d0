#!/usr/bin/env bash
# scripts/check-release-faults holds each faulty release to its own reason:
# with a checker that passes it, or fails on it for a reason of its own, in
# check-release's place, check-release-faults fails on every fault, saying
# so. It lists every fault it can make, and fails on one it has not. Needs what check-release-faults needs, root among it.
# Usage: tests/release_faults_test.sh DIST
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
printf '#!/bin/sh\nexit 0\n' >"$stubs/passes"
printf '#!/bin/sh\necho "SHA256SUMS lists other than the four files:"\nexit 1\n' >"$stubs/fails-otherwise"
chmod +x "$stubs"/*
mapfile -t faults < <(scripts/check-release-faults --list)
[ ${#faults[@]} -gt 0 ] || { echo "check-release-faults lists no fault"; exit 1; }
# Every fault the script can make is listed, so every one is tried: its
# functions but the helpers, each named with - for _.
defined=$(sed -nE 's/^([a-z_]+)\(\) \{.*/\1/p' scripts/check-release-faults |
          grep -vxE 'cleanUp|copy|mustFail' | tr _ - | sort)
[ "$defined" = "$(printf '%s\n' "${faults[@]}" | sort)" ] ||
  { echo "check-release-faults --list names $(echo ${faults[*]}), its faults are $(echo $defined)"; exit 1; }
# A fault it has not fails, having tried nothing.
if said=$(scripts/check-release-faults "$dist" no-such-fault 2>&1); then
  echo "check-release-faults passed a fault it has not: $said"; exit 1
fi
grep -q "no fault 'no-such-fault'" <<<"$said" ||
  { echo "check-release-faults failed on a fault it has not, but said: $said"; exit 1; }
for fault in "${faults[@]}"; do
  for stub in passes:"passed a release" fails-otherwise:"but not for it"; do
    checker=${stub%%:*} want=${stub#*:}
    if said=$(CHECK_RELEASE="$stubs/$checker" scripts/check-release-faults "$dist" "$fault" 2>&1); then
      echo "check-release-faults passed $fault with a checker that $checker"; exit 1
    fi
    grep -qF -- "$want" <<<"$said" ||
      { echo "check-release-faults failed on $fault with a checker that $checker, but said:"; echo "$said" | tail -3; exit 1; }
  done
  echo "check-release-faults holds $fault to its own reason"
done
if dpkg -s addrbook >/dev/null 2>&1; then
  echo "check-release-faults left addrbook installed"; exit 1
fi
