#!/bin/sh
# Runs the command given once luit, the parent, waits for input: luit sets
# the mode of the terminal it gives its child after starting the child, and
# a program that took that terminal first would have its mode put back to
# the terminal's own line editing, under it. 30 seconds at most.
case $(uname -m) in
  x86_64) call=270 ;;  # pselect6
  aarch64) call=72 ;;
  *) call= ;;
esac
i=0
while [ -n "$call" ] && [ $i -lt 3000 ]; do
  read -r n _ <"/proc/$PPID/syscall" && [ "$n" = "$call" ] && break
  i=$((i + 1))
  sleep 0.01
done
exec "$@"
