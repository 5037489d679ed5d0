# Sourced by the tests that run Windows programs under Wine: finds Wine, or
# exits 77 (skipped) saying why, and gives it a fresh prefix of its own;
# wine_cleanup ends its server and removes the prefix.
. "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
[ -n "$wine" ] || { echo "skipped: no Wine (Debian's wine)"; exit 77; }
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
wine_cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$WINEPREFIX"
}
# What every Wine test starts with: $work, a folder of its own (the caller's,
# if it made one), removed with the prefix at the exit unless keep_work is 1;
# and PROGRAM started once, or the test skipped.
wine_begin() {
  work=${work:-$(mktemp -d)}
  trap 'wine_cleanup; [ "${keep_work:-0}" = 1 ] || rm -rf "$work"' EXIT
  wine_start_or_skip "$1"
}
# Starts PROGRAM once, typed "6", which makes the prefix; exits 77 (skipped)
# when Wine cannot start it here: a failed start, or one that prints nothing.
# The output goes to a file, not down a pipe to a reader that may leave at
# the first line: the program's next write would then fail, and a start that
# went well would look like one that Wine could not make.
# Wine that makes many prefixes at once, on a busy machine, now and then
# fails to make one ("could not load kernel32.dll"): a failed first start is
# tried again, twice, each time in a prefix made anew.
wine_start_or_skip() {
  local log out try
  log=$(mktemp)
  out=$(mktemp)
  for try in 1 2 3; do
    if printf '6\n' | timeout 300 "$wine" "$1" >"$out" 2>"$log" && [ -s "$out" ]; then
      rm -f "$log" "$out"
      return 0
    fi
    [ $try -eq 3 ] && break
    wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    sleep $try
  done
  echo "skipped: Wine cannot start the program here:"
  tail -5 "$log"
  rm -f "$log" "$out"
  exit 77
}
