#!/usr/bin/env bash
# Runs every transcript through the Windows programs under Wine, in a fresh
# Wine prefix of its own, and compares what they print, with CRLF read as LF,
# with the expected output. Every line must end in CRLF: the C runtime's text
# mode writes a line feed as CRLF. Each transcript runs a second time typed
# with CRLF line ends, as Enter gives them on Windows, and must print the
# same: text mode reads CRLF as one line feed, so the pause still waits for
# the user's Enter. Exits 77 (skipped) when Wine cannot start.
# Usage: wine_dialogues.sh ADDRBOOK.EXE ADDRBOOK-EARLY.EXE DIALOGUE_DIR
set -u
main_exe=$1
early_exe=$2
dialogues=$3

. "$(dirname "$0")/wine_prefix.sh"
# The raw outputs stay for a look when a transcript fails.
keep_work=1
wine_begin "$main_exe"

passed=0
failed=0
# The same typed input with CRLF line ends, where it has none of its own.
typedWithCrlf() {
  if grep -q $'\r' "$1"; then cat "$1"; else perl -pe 's/\n/\r\n/' "$1"; fi
}

for typed in "$dialogues"/*.in; do
  name=$(basename "$typed" .in)
  crlfTyped=$work/$name.crlf.in
  typedWithCrlf "$typed" >"$crlfTyped"
  for run in main early main-crlf early-crlf; do
    edition=${run%-crlf}
    in=$typed
    [ "$run" = "$edition" ] || in=$crlfTyped
    exe=$main_exe program=addrbook
    if [ $edition = early ]; then exe=$early_exe program=addrbook-early; fi
    expected=$dialogues/$name.$program.out
    raw=$work/$name.$run.raw
    timeout 60 "$wine" "$exe" <"$in" >"$raw" 2>"$raw.err"
    status=$?
    # On a busy machine Wine now and then fails to start or to end a
    # program: exit status 1 and no output, or all of it, with nothing or
    # Wine's own complaint on stderr. Such a run goes once more. A program's
    # own failure says so on stderr with its name first and is never run
    # again; and a run fails the same way every time, so a fault cannot hide.
    if [ $status -ne 0 ] && ! grep -q '^addrbook' "$raw.err"; then
      echo "again $name ($run): exit status $status, not the program's own failure: $(head -c 300 "$raw.err")"
      timeout 60 "$wine" "$exe" <"$in" >"$raw" 2>"$raw.err"
      status=$?
    fi
    if [ $status -ne 0 ]; then
      echo "FAIL $name ($run): exit status $status: $(head -c 300 "$raw.err")"
      failed=$((failed + 1))
      continue
    fi
    lines=$(tr -cd '\n' <"$raw" | wc -c)
    crlf=$(grep -c $'\r$' "$raw")
    if [ "$lines" != "$crlf" ]; then
      echo "FAIL $name ($run): $((lines - crlf)) of $lines line ends are not CRLF"
      failed=$((failed + 1))
    elif ! sed 's/\r$//' "$raw" | cmp -s - "$expected"; then
      echo "FAIL $name ($run): output differs from $expected (raw output in $raw)"
      failed=$((failed + 1))
    else
      passed=$((passed + 1))
    fi
  done
done
echo "wine dialogues: $passed passed, $failed failed"
[ $failed -eq 0 ] && keep_work=0
