#!/usr/bin/env bash
# Runs a program on a real terminal, tmux's, types a short dialogue key by key
# the way a person does, each answer only once its prompt is on the screen,
# and reads the screen: the Chinese menu, the prompts and the listed contact
# must show as Chinese. A program for a GBK console runs through
# `luit -encoding GBK`, which converts between it and the UTF-8 terminal.
# Usage: terminal_test.sh PROGRAM GBK|UTF-8. Exits 77 (skipped) without tmux,
# or without luit for GBK, and says which. A luit that cannot start fails the
# test at once, saying why.
set -u
program=$1
encoding=$2
export LANG=C.UTF-8 LC_ALL=C.UTF-8

command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
run=("$program")
if [ "$encoding" = GBK ]; then
  command -v luit >/dev/null || { echo "skipped: no luit (Debian's x11-utils)"; exit 77; }
  # Debian's luit crashes on GBK without the encoding files of
  # xfonts-encodings. It needs a terminal: script(1) gives it one.
  timeout 5 script -qec "luit -encoding GBK printf ok" /dev/null </dev/null >/dev/null 2>&1
  status=$?
  if [ $status -eq 124 ]; then
    echo "FAIL: luit -encoding GBK hangs"; exit 1
  elif [ $status -gt 128 ]; then
    echo "FAIL: luit crashed (signal $((status - 128))): install xfonts-encodings"; exit 1
  elif [ $status -ne 0 ]; then
    echo "FAIL: luit -encoding GBK cannot start (exit status $status)"; exit 1
  fi
  run=(luit -encoding GBK "$program")
fi

# A socket of its own, removed with its folder at the end.
sockets=$(mktemp -d)
tmux_() { tmux -S "$sockets/tmux" -u "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$sockets"' EXIT

tmux_ -f /dev/null new-session -d -x 160 -y 60 "${run[*]}; echo EXITED \$?; sleep 30"

screen() { tmux_ capture-pane -p -J -S -200; }
fail() {
  echo "FAIL: $1"
  echo "---- screen:"
  screen
  exit 1
}
# The terminal shows a tab as spaces: a pattern for `text` with its tabs as
# runs of white space.
pattern() { printf '%s' "$1" | sed 's/[.]/[.]/g; s/\t\+/[[:space:]]+/g'; }
# Waits until the screen shows `text`, 10 seconds at most.
waitFor() {
  local want
  want=$(pattern "$1")
  for _ in $(seq 100); do
    screen | grep -qE -- "$want" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}
# Types `text` a key at a time, then Enter.
type_() {
  local text=$1 i
  for ((i = 0; i < ${#text}; i++)); do
    tmux_ send-keys -l -- "${text:i:1}"
  done
  tmux_ send-keys Enter
}
# Answers the count-th showing of `prompt` with `answer`.
answer() {
  local prompt=$1 count=$2 reply=$3
  for _ in $(seq 100); do
    [ "$(screen | grep -oF -- "$prompt" | wc -l)" -ge "$count" ] && break
    sleep 0.1
  done
  [ "$(screen | grep -oF -- "$prompt" | wc -l)" -ge "$count" ] ||
    fail "showing $count of '$prompt' never came"
  type_ "$reply"
}

waitFor "1	增加新联系人"
answer "请输入功能序号以开启操作：" 1 1
answer "姓名：" 1 "张三"
answer "籍贯：" 1 "北京"
answer "电子邮箱：" 1 "zs@a.cn"
answer "电话1：" 1 "13800138000"
answer "电话2：" 1 "010"
answer "按回车键继续" 1 ""
answer "请输入功能序号以开启操作：" 2 5
waitFor "张三		北京		zs@a.cn		13800138000		010"
answer "按回车键继续" 2 ""
answer "请输入功能序号以开启操作：" 3 6
waitFor "程序结束！"
waitFor "EXITED 0"
screen | grep -qE "$(pattern "姓名		籍贯		电子邮箱		电话1		电话2")" || fail "no listing header"
echo "terminal dialogue: 1 passed, 0 failed"
