#!/usr/bin/env bash
# Runs a Windows program under Wine on a stream that fails, CASE, and checks
# that the run ends with status 1 and one line on standard error, in GBK with
# the C runtime's CRLF, naming the program, the stream and the reason as
# Wine's C runtime reports it. Exits 77 (skipped) when Wine cannot start.
# Usage: wine_streams.sh PROGRAM.EXE NAME CASE, where CASE is full_device,
# stdout_closed, stdin_directory, file_size_limit or, for a test build that
# fails its allocations (failing_new.cc), out_of_memory.
set -u
exe=$1
name=$2
case=$3

. "$(dirname "$0")/wine_prefix.sh"
wine_begin "$exe"

printf '5\n\n6\n' >"$work/typed"
failed=0
# check LABEL WHAT REASON: the last run's status and standard error.
check() {
  local status=$? want
  want=$(printf '%s: %s%s\r\n' "$name" "$2" "$3" | iconv -f UTF-8 -t GBK | od -An -tx1)
  if [ $status -eq 1 ] && [ "$(od -An -tx1 <"$work/err")" = "$want" ]; then
    echo "ok   $1"
  else
    failed=$((failed + 1))
    echo "FAIL $1: exit status $status, stderr:"
    iconv -c -f GBK -t UTF-8 "$work/err"
  fi
}

# The error lines' texts, from the dialogue's facts.
# Taken before the runs: check() reads the status of the run just before it.
eval "$(python3 "$(dirname "$0")/facts.py" --shell main)"

case $case in
  full_device)
    timeout 60 "$wine" "$exe" <"$work/typed" >/dev/full 2>"$work/err"
    check "stdout is a full device" "$t_cannot_write" "$t_ENOSPC"
    ;;
  stdout_closed)
    timeout 60 "$wine" "$exe" <"$work/typed" >&- 2>"$work/err"
    check "stdout closed" "$t_cannot_write" "$t_EBADF"
    ;;
  stdin_directory)
    # Wine's C runtime reads a directory as an invalid argument.
    timeout 60 "$wine" "$exe" </ >/dev/null 2>"$work/err"
    check "stdin a directory" "$t_cannot_read" "$t_EINVAL"
    ;;
  file_size_limit)
    # All the input is read at once, so the last write is main's last flush,
    # and the file may grow to 1 KiB only (SIGXFSZ ignored). Wine's C runtime
    # reports the EFBIG as a bad file descriptor.
    printf '5\n\n5\n\n5\n\n5\n\n6\n' >"$work/typed-more"
    (ulimit -f 1; trap '' XFSZ
     timeout 60 "$wine" "$exe" <"$work/typed-more" >"$work/limited" 2>"$work/err")
    check "stdout a file at its size limit, at the last flush" "$t_cannot_write" "$t_EBADF"
    ;;
  out_of_memory)
    # A test build whose allocations fail after as many as
    # ADDRBOOK_ALLOCATIONS says, from none up until a run has all it needs:
    # each run that runs out says so in one line and ends with status 1,
    # none aborts, and at least one runs out.
    ranOut=0
    for n in $(seq 0 60); do
      ADDRBOOK_ALLOCATIONS=$n timeout 60 "$wine" "$exe" <"$work/typed" >/dev/null 2>"$work/err"
      status=$?
      [ $status -eq 0 ] && break
      ranOut=$((ranOut + 1))
      (exit $status)
      check "out of memory after $n allocations" "" "$t_ENOMEM"
    done
    [ $ranOut -gt 0 ] || { failed=1; echo "FAIL no run ran out of memory"; }
    echo "ran out $ranOut times, then had all it needed"
    ;;
  *) echo "no case '$case'"; exit 2 ;;
esac
[ $failed -eq 0 ]
