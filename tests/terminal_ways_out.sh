# shellcheck shell=bash
# Sourced by terminal_test.sh, whose helpers it uses: the ways out of the
# program, each in a run of its own, and the terminal's settings after each.

# The terminal a run of `wayOut` types on, read from outside.
settings() { stty -F "$(readlink "/proc/$job/fd/0")" -g; }

# Each way out, in a run of its own under tests/job.py, which runs the
# program as a shell's job but never mends the terminal after it: the
# settings must be as they were before the program started. `end` is what
# ends the run, `status` what it exits with.
wayOut() {
  local end=$1 status=$2 found pid
  shift 2
  session=out-$((++runs))
  tmux_ new-session -d -s "$session" -x 80 -y 40 \
    "${wrap[*]} python3 '$(dirname "$0")/job.py' '$program' $work $*"
  waitFor "READY"
  job=$(pgrep -n -f "job.py '?$program'? $work")
  found=$(settings)
  keys Enter
  shown "$t_choice" 1
  pid=$(pgrep -P "$job")
  [ "$(settings)" != "$found" ] || fail "the program left the terminal's mode as it was"
  case $end in
    6) type_ 6 ;;
    measure)
      peak=$(awk '/^VmPeak/ {print $2}' "/proc/$pid/status")
      type_ 6
      ;;
    C-c | C-d) keys "$end" ;;
    TERM | HUP) kill -"$end" "$pid" ;;
    SIG*)
      # Any signal whose default ends the program, at the add prompt.
      type_ 1
      shown "$t_prompt_name" 1
      kill -"${end#SIG}" "$pid"
      ;;
    TERM-in-a-line)
      # Its line feed ends the line typed, and the shell's own starts anew.
      keys -l ab; waitFor "${t_choice}ab"
      kill -TERM "$pid"
      ;;
    TERM-keys-waiting)
      # Keys typed while the program was not reading are the shell's to
      # read once it ends: the mode goes back with nothing thrown away.
      kill -STOP "$pid"
      keys -l "for-the-shell"; keys Enter
      sleep 0.3
      kill -TERM "$pid"
      kill -CONT "$pid"
      waitFor "^LEFT for-the-shell"
      ;;
    HUP-ignored)
      # Ignored when the program started, it stays ignored.
      kill -HUP "$pid"
      sleep 0.3
      type_ 6
      ;;
    out-of-memory)
      # Long lines, each kept for Up, until the program runs out of the
      # address space it was given: one line, status 1, the mode back.
      local long
      long=$(printf 'a%.0s' $(seq 4000))
      for _ in $(seq 150); do
        paste "$long"$'\n'
        sleep 0.1
        if showings "$t_ENOMEM" 1; then break; fi
      done
      waitFor "^$(basename "$program"): $t_ENOMEM"
      ;;
    C-z)
      # Stopped, the terminal is as it was; continued, as by fg, the
      # program takes it again and draws the line anew.
      keys -l 5; waitFor "${t_choice}5 *$"
      keys C-z
      waitFor "STOPPED"
      [ "$(settings)" = "$found" ] || fail "stopped, the terminal's settings changed"
      keys Enter
      waitForCount "${t_choice}5" 2
      [ "$(settings)" != "$found" ] || fail "continued, the program did not take the terminal again"
      keys Enter
      answer "$t_pause" 1 ""
      type_ 6
      ;;
    TTOU)
      # A stop the program did not ask for gives the terminal back too,
      # and the mode given back at the end is the one found.
      kill -TTOU "$pid"
      waitFor "STOPPED"
      [ "$(settings)" = "$found" ] || fail "stopped by SIGTTOU, the terminal's settings changed"
      keys Enter
      waitForCount "$t_choice" 2
      type_ 6
      ;;
    C-z-bg)
      # Continued in the background, the program draws nothing and leaves
      # the terminal to the shell: it stops again as it would take it, and
      # draws its line at fg.
      keys -l 5; waitFor "${t_choice}5 *$"
      keys C-z
      waitFor "STOPPED"
      keys Enter
      waitFor "BACKGROUND"
      waitForCount "STOPPED" 2
      [ "$(settings)" = "$found" ] || fail "in the background, the program took the terminal"
      [ "$(screen | grep -c "${t_choice}5")" -eq 1 ] || fail "in the background, the program drew its line"
      keys Enter
      waitForCount "${t_choice}5" 2
      keys Enter
      answer "$t_pause" 1 ""
      type_ 6
      ;;
  esac
  waitFor "^EXITED $status"
  [ "$(settings)" = "$found" ] || fail "after $end, the terminal's settings changed"
}

waysOut() {
  runs=0
  wayOut 6 0
  wayOut C-d 0
  wayOut C-c 130
  wayOut TERM 143
  wayOut HUP 129
  wayOut C-z 0
  wayOut TTOU 0
  wayOut C-z-bg 0 bg
  wayOut TERM-in-a-line 143
  wayOut TERM-keys-waiting 143 no-fg
  wayOut HUP-ignored 0 ignore-hup
  local signal
  for signal in ALRM PIPE USR1 USR2 PROF XCPU VTALRM XFSZ; do
    wayOut "SIG$signal" $((128 + $(kill -l "$signal")))
  done
  # As much address space as a run takes, and 400 KiB more; not under the
  # sanitizers, which need far more than the program.
  if [ -z "${ADDRBOOK_SANITIZED:-}" ]; then
    wayOut measure 0
    wayOut out-of-memory 1 "as=$((peak + 400))"
  fi
}
