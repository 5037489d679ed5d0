# shellcheck shell=bash
# Sourced by terminal_test.sh, whose helpers it uses: Tab at the prompts that
# ask for a name.

# Tab at the prompts that ask for a name: with one stored name that starts
# so, several, and none; then the completed line edited and handed on, at
# find, delete and change.
tabs() {
  [ "$console" = WINE ] && waitForWineConsole
  waitFor "$t_menu_1"
  local n=0 name
  for name in 张三丰 张三 李四 abc; do
    n=$((n + 1))
    answer "$t_choice" $n 1
    if [ "$name" = 张三 ] && [ "$console" != WINE ]; then
      # The names are for the prompts that ask for one: at the add prompt,
      # 张 and Tab stay 张 (where 张三丰 would be its one match).
      shown "$t_prompt_name" $n
      keys -l 张; keys Tab; keys -l 三
      waitFor "^${t_prompt_name}张三 *\$"
      keys Enter
      answerFields $n 1
    else
      answerFields $n 0 "$name"
    fi
    answer "$t_pause" $n ""
  done
  # One: 李 is 李四, found; completed in the middle of the line, before a
  # space, the line stands where it stood.
  answer "$t_choice" 5 2
  shown "$t_find" 1
  keys -l "李 "; keys Left; keys Tab
  waitFor "^$t_find李四 *\$"
  keys Enter
  waitFor "$(rowOf 李四)"
  answer "$t_pause" 5 ""
  # The names are for the name's line only: after an empty one, the next
  # line completes nothing, as where no name starts so, and Tab is dropped
  # there: 李四x is one word, not found.
  answer "$t_choice" 6 2
  shown "$t_find" 2
  keys Enter
  keys -l 李四; keys Tab; keys -l x
  waitFor "^李四x *\$"
  keys Enter
  waitFor "$t_not_found"
  answer "$t_pause" 6 ""
  # Several: 张 becomes their common start, 张三, and the next Tab lists
  # them under the line, the prompt and the line drawn again. Edited then
  # (a space after it, where every name starts), the line's first Tab lists
  # nothing, its second all four. 张三, the one that is all of their common
  # start, is deleted.
  answer "$t_choice" 7 3
  shown "$t_delete" 1
  keys -l 张; keys Tab
  waitFor "^$t_delete张三 *\$"
  keys Tab
  waitFor "^张三丰  张三 *\$"
  eventually showsCount "^$t_delete张三 *\$" 2 || fail "Tab's listing drew no prompt and line again"
  keys -l " "
  keys Tab; keys Tab
  waitFor "^张三丰  张三  李四  abc *\$"
  keys BSpace; keys Enter
  waitFor "$t_contact张三$t_deleted"
  showsExactly "^张三丰  张三  李四  abc *\$" 1 || fail "the first Tab after an edit listed the names"
  answer "$t_pause" 7 ""
  # Edited after the completion: abc, less its c, then c again; changed.
  answer "$t_choice" 8 4
  shown "$t_change" 1
  keys -l a; keys Tab
  waitFor "^${t_change}abc *\$"
  keys BSpace
  waitFor "^${t_change}ab *\$"
  keys -l c; keys Enter
  answerFields 5 1 上海
  waitFor "$t_changed"
  answer "$t_pause" 8 ""
  # Nor at the menu: a and Tab stay a (where abc would be its one match),
  # and with the a taken back, 5 is the choice.
  shown "$t_choice" 9
  if [ "$console" = WINE ]; then
    type_ 5
  else
    keys -l a; keys Tab; keys BSpace; keys -l 5; keys Enter
  fi
  waitFor "$(rowOf abc 上海)"
  waitFor "$(rowOf 张三丰)"
  ! showsCount "^$(rowOf 张三)" 1 || fail "张三 was not the one deleted"
  answer "$t_pause" 9 ""
  # A name typed ahead on the choice's line is found with no line read for
  # it; Tab at the pause then has no names to reach.
  answer "$t_choice" 10 "2 abc"
  waitFor "$(rowOf abc 上海)"
  shown "$t_pause" 10
  keys Tab; keys Enter
  local last=11
  if [ "$console" = WINE ]; then
    # A line longer than a read of the console holds: 4,200 spaces and ab,
    # then Tab, completes abc and hands nothing on before Enter.
    answer "$t_choice" 11 2
    shown "$t_find" 4
    paste "$(printf '%4200s' '')ab"
    keys Tab
    waitFor "abc *\$"
    ! showsCount "$t_not_found" 2 || fail "a line was handed on before Enter"
    keys Enter
    shown "$t_pause" 11
    ! showsCount "$t_not_found" 2 || fail "abc, completed on the long line, was not found"
    type_ ""
    last=12
  fi
  answer "$t_choice" $last 6
  waitFor "$t_bye"
}
