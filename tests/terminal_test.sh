#!/usr/bin/env bash
# Runs a program on a real terminal, tmux's, types a short dialogue key by key
# the way a person does, each answer only once its prompt is on the screen,
# and reads the screen: the Chinese menu, the prompts and the listed contacts
# must show as Chinese.
# - GBK: a program for a GBK console, through `luit -encoding GBK`, which
#   converts between it and the UTF-8 terminal.
# - UTF-8: a program for a UTF-8 console, as it is.
# - WINE: a Windows program on Wine's console, whose code page is 437 with
#   LANG=C.UTF-8; then once more with its output redirected to a file, which
#   must hold what was typed as the GBK bytes a GBK console types.
# On a UTF-8 or Wine console, a name typed with an emoji is refused. On a GBK
# or UTF-8 console, the line editor's parts are `editing` and `waysOut`
# below.
# Usage: terminal_test.sh PROGRAM GBK|UTF-8|WINE [dialogue|editing|ways-out|tab]:
# the dialogue (the default), the line editor's two parts, or Tab at the
# prompts that ask for a name, on every console, Wine's too. Exits 77
# (skipped) without
# tmux, without luit for GBK or without Wine, and says which. A luit that
# cannot start fails the test at once, saying why.
set -u
program=$1
console=$2
part=${3:-dialogue}
[ "$console" != WINE ] || [ "$part" = dialogue ] || [ "$part" = tab ] || { echo "skipped: no line editor on Wine's console"; exit 77; }
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The main edition's texts, from the dialogue's facts: $t_choice and the like.
here=$(cd "$(dirname "$0")" && pwd)
eval "$(python3 "$here/facts.py" --shell main)"

command -v tmux >/dev/null || { echo "skipped: no tmux: apt-get install tmux"; exit 77; }
run=("$program")
wrap=()  # what the editing test's shell runs in
patience=100  # tenths of a second that a screen may take to show
cleanup=:
if [ "$console" = GBK ]; then
  command -v luit >/dev/null || { echo "skipped: no luit: apt-get install x11-utils xfonts-encodings"; exit 77; }
  # Debian's luit crashes on GBK without the encoding files of
  # xfonts-encodings: said at once.
  problem=$(python3 "$here/terminals.py" luit) || { echo "FAIL: $problem"; exit 1; }
  run=(luit -encoding GBK "$here/after_luit.sh" "$program")
  wrap=(luit -encoding GBK "$here/after_luit.sh")
elif [ "$console" = WINE ]; then
  . "$(dirname "$0")/wine_prefix.sh"
  cleanup=wine_cleanup
  wine_begin "$program"
  run=("$wine" "$program")
fi

# A socket of its own, removed with its folder at the end.
work=${work:-$(mktemp -d)}
tmux_() { tmux -S "$work/tmux" -u -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; $cleanup; rm -rf "$work"' EXIT

# What the checks look at: the screen, or the redirected output as UTF-8.
screen() { tmux_ capture-pane -t "$session" -p -J -S -300; }
output() { iconv -c -f GBK -t UTF-8 "$work/out" 2>/dev/null; }
view=screen
fail() {
  echo "FAIL: $1"
  echo "---- $view:"
  $view | awk 'NF { last = NR } { line[NR] = $0 } END { for (i = 1; i <= last; i++) print line[i] }' | tail -40
  exit 1
}
# The terminal shows a tab as spaces: a pattern for `text` with its tabs as
# runs of white space.
pattern() { printf '%s' "$1" | sed 's/[.]/[.]/g; s/\t\+/[[:space:]]+/g'; }
# Waits until the view shows `text`.
waitFor() {
  eventually showsCount "$1" 1 || fail "never showed: $1"
}
# True once the command given holds, trying it for the patience's length.
eventually() {
  for _ in $(seq "$patience"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# True when the view has `count` or more lines that hold `text`.
showsCount() { [ "$($view | grep -cE -- "$(pattern "$1")")" -ge "$2" ]; }
# Types `text` a key at a time, then Enter.
type_() {
  local text=$1 i
  for ((i = 0; i < ${#text}; i++)); do
    tmux_ send-keys -t "$session" -l -- "${text:i:1}"
  done
  tmux_ send-keys -t "$session" Enter
}
# Waits for the count-th showing of `prompt`, and for the program to wait
# for a key.
shown() {
  eventually showings "$1" "$2" || fail "showing $2 of '$1' never came"
  ready
}
# Waits until the program waits for a key with nothing on its way to it or
# from it, its terminal `columns` wide where given (terminals.py): keys
# typed before it has taken the terminal are the terminal's to echo, and a
# key drawn before the program knows of a new width is drawn for the old.
# Wine's console is waited for by waitForWineConsole.
ready() {
  [ "$console" = WINE ] && return 0
  local top
  top=$(tmux_ display -p -t "$session" '#{pane_pid}')
  python3 "$here/terminals.py" waiting "$top" 30 ${1:-} >"$work/waited" ||
    fail "$(cat "$work/waited")"
}
showings() { [ "$($view | grep -oF -- "$1" | wc -l)" -ge "$2" ]; }
# Answers the count-th showing of `prompt` with `answer`.
answer() {
  shown "$1" "$2"
  type_ "$3"
}

# The record's fields, as facts.py lists them.
read -ra fields <<<"$t_fields"
# A contact's words, a line each: the words given for the first fields, then
# each field's name for the fields they leave, as facts.py's contact() has it.
contactWords() {
  local words=("$@") i
  for i in "${!fields[@]}"; do printf '%s\n' "${words[i]:-${fields[i]}}"; done
}
# Answers the contact's fields from the one numbered `from` (0 is the name)
# on, each at the count-th showing of its prompt, with the words after these
# two: the contact's words from that field on.
answerFields() {
  local count=$1 from=$2 word prompt i
  shift 2
  i=$from
  while IFS= read -r word; do
    prompt=t_prompt_${fields[i]}
    answer "${!prompt}" "$count" "$word"
    i=$((i + 1))
  done < <(contactWords "${fields[@]:0:from}" "$@" | tail -n +$((from + 1)))
}
# The listing's row of a contact: its words with two tabs between each.
rowOf() { contactWords "$@" | awk 'NR > 1 { printf "\t\t" } { printf "%s", $0 }'; }

# Waits until Wine's console has taken the session's terminal into raw mode.
# Until then, what is typed meets the terminal's own line editing, which
# turns Enter into a line feed that the console does not take for Enter; and
# with the output redirected, the prompts are in the file well before then.
waitForWineConsole() {
  local pane
  pane=$(tmux_ display -p -t "$session" '#{pane_tty}')
  eventually raw "$pane" || fail "Wine's console never took the terminal"
}
raw() { stty -F "$1" -a 2>/dev/null | grep -qw -- -icanon; }

# Adds 张三 and lists; on a console that converts, also refuses a name with
# an emoji, and 欧阳小明ab, fourteen bytes typed and ten of GBK, then takes
# 欧阳小明a, thirteen bytes typed and nine of GBK, as long as a name gets,
# from 张喆, whose 喆 GB2312 lacks; and ends the pause with a Chinese
# character, taken whole. Quits.
dialogue() {
  [ "$console" = WINE ] && waitForWineConsole
  waitFor "$t_menu_1"
  answer "$t_choice" 1 1
  answerFields 1 0 张三 北京 zs@a.cn 13800138000 010
  answer "$t_pause" 1 ""
  local choices=2 pauses=1
  if [ "$console" != GBK ]; then
    answer "$t_choice" 2 1
    answer "$t_prompt_name" 2 "ok😀"
    waitFor "$t_label_name$t_refused_no_gbk"
    answer "$t_prompt_name" 3 "欧阳小明ab"
    waitFor "$t_too_long_name"
    answer "$t_prompt_name" 4 "欧阳小明a"
    answerFields 2 1 张喆 zz@b.cn 139 021
    answer "$t_pause" 2 ""
    choices=3 pauses=2
  fi
  if [ "$view" = output ]; then
    # Tab hands no line on: with the output redirected, the console's own
    # editing types it as it is, and Backspace takes it back.
    shown "$t_choice" $choices
    keys -l 5; keys Tab; keys BSpace; keys Enter
  else
    answer "$t_choice" $choices 5
  fi
  waitFor "$(rowOf 张三 北京 zs@a.cn 13800138000 010)"
  if [ "$console" = GBK ]; then
    answer "$t_pause" $((pauses + 1)) ""
  else
    waitFor "$(rowOf 欧阳小明a 张喆 zz@b.cn 139 021)"
    answer "$t_pause" $((pauses + 1)) "张"
  fi
  answer "$t_choice" $((choices + 1)) 6
  waitFor "$t_bye"
  ! showings "$t_wrong" 1 || fail "the pause left part of a character for the menu"
}

# Puts `text` on the terminal at once, as a paste does; line feeds as Enter.
paste() {
  printf '%s' "$1" | tmux_ load-buffer -
  tmux_ paste-buffer -t "$session"
}
keys() { tmux_ send-keys -t "$session" "$@"; }
# Waits until the screen shows `count` or more lines that hold `text`.
waitForCount() {
  eventually showsCount "$1" "$2" || fail "never showed $2 lines with: $1"
}

# The line editor, in a shell with job control: typos mended with Backspace
# and with Left and an insert, a name brought back with Up, five lines
# pasted, a line wider than the screen, Ctrl+Z then fg, and Ctrl+C, whose
# status the shell sees.
editing() {
  session=editing
  tmux_ new-session -d -s $session -x 80 -y 80 \
    "${wrap[*]} env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"
  waitFor '^[$] $'
  paste "$program"$'\n'
  answer "$t_choice" 1 1
  shown "$t_prompt_name" 1
  keys -l "张王"; keys BSpace; keys -l "三"; waitFor "${t_prompt_name}张三"
  keys Enter
  waitFor "$t_prompt_hometown"
  keys -l "京"; keys Left; keys -l "北"; waitFor "${t_prompt_hometown}北京"
  keys Enter
  answerFields 1 2 zs@a.cn 13800138000 010
  answer "$t_pause" 1 ""
  # The lines so far, the last first: the contact's, then the choice 1. Up
  # once for each and once for the choice 2 goes past 张三 to the 1, and
  # Down comes back to 张三.
  answer "$t_choice" 2 2
  waitFor "$t_find"
  local up
  for up in "${fields[@]}" choice choice; do keys Up; done
  keys Down
  waitFor "${t_find}张三 *$"
  keys Enter
  local zhang
  zhang=$(rowOf 张三 北京 zs@a.cn 13800138000 010)
  waitForCount "$zhang" 1
  answer "$t_pause" 2 ""
  answer "$t_choice" 3 1
  waitFor "$t_ask_new"
  paste "$(contactWords 李四 上海 ls@b.cn 139 021)"$'\n'
  local i word prompt
  i=0
  while IFS= read -r word; do
    prompt=t_prompt_${fields[i]}
    waitFor "^${!prompt}$word *\$"
    i=$((i + 1))
  done < <(contactWords 李四 上海 ls@b.cn 139 021)
  answer "$t_pause" 3 ""
  # Wider than the screen: 张三 and a hundred letters, typed from the end.
  answer "$t_choice" 4 2
  waitFor "$t_find"
  keys -l " $(printf 'a%.0s' $(seq 100))"; keys Home; keys -l "张三"
  waitFor "${t_find}张三 a{100} *$"
  keys Enter
  waitForCount "$zhang" 2
  answer "$t_pause" 4 ""
  shown "$t_choice" 5
  keys -l 5; waitFor "${t_choice}5 *$"
  keys C-z
  waitFor "Stopped"
  paste $'fg\n'
  waitForCount "${t_choice}5" 2
  keys Enter
  waitFor "$(rowOf 李四 上海 ls@b.cn 139 021)"
  answer "$t_pause" 5 ""
  readlineKeys
  shown "$t_choice" $((choices + 1))
  keys C-c
  paste $'echo EXITED $?\n'
  waitFor "EXITED 130"
  # Started in the background, the program stops as it takes the terminal;
  # brought back by fg, it draws its prompt again.
  # The screen and its history are cleared first, so that the first run's
  # prompts are not counted. bash tells of the stop only at its next prompt:
  # the test waits for the process itself to stop.
  paste $'clear\n'
  eventually onlyShellPrompt || fail "clear never cleared the screen"
  tmux_ clear-history -t "$session"
  paste "$program &"$'\n'
  waitFor '^\[1\] [0-9]+$'
  local pid
  pid=$($view | sed -n 's/^\[1\] \([0-9]*\)$/\1/p')
  eventually stopped "$pid" || fail "started in the background, the program never stopped"
  paste $'fg\n'
  waitForCount "^$t_choice *\$" 1
  [ "$($view | grep -c -- "$t_choice")" -ge 2 ] ||
    fail "after fg, the prompt was not drawn again"
  type_ 6
  waitFor "$t_bye"
  paste $'echo EXITED $?\n'
  waitFor "EXITED 0"
}

# True when process `pid` is stopped.
stopped() { [ "$(sed 's/.*) //; s/ .*//' "/proc/$1/stat" 2>/dev/null)" = T ]; }
# True when the pane shows nothing but the shell's prompt.
onlyShellPrompt() { [ "$(tmux_ capture-pane -t "$session" -p | grep -v '^$')" = '$' ]; }

# Where the cursor is on the screen: column, or row.
cursorX() { tmux_ display -p -t "$session" '#{cursor_x}'; }
cursorIs() { [ "$(cursorX)" = "$1" ]; }
# Waits until the cursor stands in column `column`.
cursorAt() { eventually cursorIs "$1" || fail "the cursor is in column $(cursorX), not $1"; }
# True when exactly `count` lines of the view hold `text`.
showsExactly() { [ "$($view | grep -cE -- "$(pattern "$1")")" -eq "$2" ]; }
# Waits until the view shows `text` on one line only.
onceOnly() { eventually showsExactly "$1" 1 || fail "not once: $1"; }
# The window is `columns` wide, or split, or whole again. A person's next key
# comes once the program has drawn for the new width.
resized() { ready "$(tmux_ display -p -t "$session.0" '#{pane_width}')"; }
resizeTo() { tmux_ resize-window -t "$session" -x "$1"; resized; }
split() { tmux_ split-window -d -h -t "$session" "sleep 60"; resized; }
unsplit() { tmux_ kill-pane -t "$session.1"; resized; }
# The next choice and pause, counted on from `choices` and `pauses`.
choose() { choices=$((choices + 1)); answer "$t_choice" $choices "$1"; }
endPause() { pauses=$((pauses + 1)); answer "$t_pause" $pauses ""; }

# The keys a readline user reaches for, and the screen that follows them:
# after the `editing` part's five choices and pauses.
readlineKeys() {
  choices=6 pauses=5
  choose 2
  waitFor "$t_find"
  # Right moves over a whole character; Ctrl+D at the start of a line that
  # is not empty deletes, and does not end the input.
  keys -l "张三"; keys Home Right; keys -l x; waitFor "${t_find}张x三 *$"
  keys Home C-d; waitFor "${t_find}x三 *$"
  keys C-k
  # Ctrl+S reaches the editor and starts its search: with the terminal's
  # own flow control, it would have frozen the screen instead.
  keys C-s; waitFor "\(i-search\)\`':"
  keys C-g; keys C-r; keys -l "北"; waitFor "\(reverse-i-search\)\`北': 北京"
  keys C-g; waitFor "${t_find} *$"
  # Tab completes the one name that starts so; Alt+B and Ctrl+W by words.
  keys -l "李"; keys Tab; waitFor "${t_find}李四 *$"
  keys Enter
  waitForCount "$(rowOf 李四 上海 ls@b.cn 139 021)" 2
  endPause
  choose 1
  answerFields 3 0 张三丰
  endPause
  choose 1
  shown "$t_prompt_name" 4
  # A wide character that does not fit the row goes to the next one, and so
  # does the cursor on it.
  resizeTo 20
  keys -l "a张张张张张张三"; keys Left; cursorAt 0
  keys C-a C-k
  # A line drawn once after every change of width, the rows above it as
  # they were: narrowed, widened, split, and whole again.
  resizeTo 40
  local letters
  letters=$(printf 'a%.0s' $(seq 25))
  keys -l "$letters"; waitFor "${t_prompt_name}$letters"
  # The program hears of the new width at once, not only at the next key:
  # it asks the terminal where its cursor now is, with no key typed.
  tmux_ pipe-pane -o -t "$session" "cat > '$work/said'"
  resizeTo 20
  eventually grep -q $'\e\\[6n' "$work/said" ||
    fail "a change of width went unheard until a key came"
  tmux_ pipe-pane -t "$session"
  keys -l Z; onceOnly "${t_prompt_name}${letters}Z *$"
  resizeTo 40; keys -l Y; onceOnly "${t_prompt_name}${letters}ZY *$"
  split
  keys -l X; onceOnly "${t_prompt_name}${letters}ZYX *$"
  unsplit
  keys -l W; onceOnly "${t_prompt_name}${letters}ZYXW *$"
  showsExactly "$t_ask_new" 4 || fail "a row above the line changed"
  resizeTo 80
  keys C-u
  # The middle dot and pinyin's a with a macron are one column each, as
  # the terminal shows them.
  keys -l "a·ā张b"; keys Left Left Left
  cursorAt $((6 + 2))
  keys C-a C-k
  answerFields 4 0 王五
  endPause
  # Tab gives the common start of two names, and the next Tab lists them.
  choose 2
  waitFor "$t_find"
  keys -l "张"; keys Tab; waitFor "${t_find}张三 *$"
  keys Tab; waitFor "^张三  张三丰 *$"
  keys -l "丰"; keys Enter
  waitFor "$(rowOf 张三丰)"
  endPause
}

# The ways out, and Tab: parts of their own.
. "$here/terminal_ways_out.sh"
. "$here/terminal_tab.sh"

case $part in
  dialogue)
    session=console
    tmux_ new-session -d -s $session -x 160 -y 80 "${run[*]}; echo EXITED \$?; sleep 30"
    dialogue
    waitFor "EXITED 0"
    screen | grep -qE "$(pattern "$t_list_header")" || fail "no listing header"
    if [ "$console" = WINE ]; then
      # The same typed at the console, its output redirected: GBK bytes.
      : >"$work/out"
      session=redirected
      tmux_ new-session -d -s $session -x 160 -y 80 "${run[*]} >'$work/out'; echo EXITED \$?; sleep 30"
      view=output
      dialogue
      view=screen
      waitFor "EXITED 0"
      row=$(printf '%s\r\n' "$(rowOf 欧阳小明a 张喆 zz@b.cn 139 021)" | iconv -f UTF-8 -t GBK)
      LC_ALL=C grep -qaF -- "$row" "$work/out" || fail "the listed row is not the GBK bytes typed"
    fi
    ;;
  editing) editing ;;
  ways-out) waysOut ;;
  tab)
    session=tab
    tmux_ new-session -d -s $session -x 100 -y 80 "${run[*]}; echo EXITED \$?; sleep 30"
    tabs
    waitFor "EXITED 0"
    ;;
  *) echo "no part '$part': dialogue, editing, ways-out or tab"; exit 2 ;;
esac
echo "terminal $part: passed"
