// What each key does in the line editor: one table, read by the editor and
// held to the README's table of keys and both manual pages by a test.
//
// A new key: a row here (and, for a sequence the decoder does not know yet,
// its case in key_decoder.cc); a new command also needs its case in the
// editor, and, for a new edit, an operation of line_text.h. Then the key's
// line in README.md and man/addrbook.1.in and man/zh_CN/addrbook.1.in, which
// the test checks.
#pragma once

#include <cstdint>
#include <string_view>

#include "io/key_decoder.h"

enum class Command : uint8_t {
  kNone,  // the key is dropped
  kBackwardChar,
  kForwardChar,
  kBackwardWord,
  kForwardWord,
  kBeginningOfLine,
  kEndOfLine,
  kBackwardDeleteChar,
  kDeleteChar,
  kEndOfFile,  // on an empty line the end of input, else delete-char
  kUnixWordRubout,
  kBackwardKillWord,
  kKillWord,
  kUnixLineDiscard,
  kKillLine,
  kYank,
  kYankPop,
  kTransposeChars,
  kUndo,
  kClearScreen,
  kPreviousHistory,
  kNextHistory,
  kBeginningOfHistory,
  kEndOfHistory,
  kReverseSearchHistory,
  kForwardSearchHistory,
  kComplete,
  kAcceptLine,
  kAbort,  // in a search, the line given back; elsewhere nothing
};

struct Binding {
  Key key;
  Command command;
  std::string_view readlineName;  // the name readline gives the command
};

inline constexpr Binding kBindings[] = {
    {Key::named(Key::Named::kLeft), Command::kBackwardChar, "backward-char"},
    {Key::ctrl('B'), Command::kBackwardChar, "backward-char"},
    {Key::named(Key::Named::kRight), Command::kForwardChar, "forward-char"},
    {Key::ctrl('F'), Command::kForwardChar, "forward-char"},
    {Key::alt('b'), Command::kBackwardWord, "backward-word"},
    {Key::named(Key::Named::kLeft, Key::Modifier::kCtrl),
     Command::kBackwardWord, "backward-word"},
    {Key::named(Key::Named::kLeft, Key::Modifier::kAlt), Command::kBackwardWord,
     "backward-word"},
    {Key::alt('f'), Command::kForwardWord, "forward-word"},
    {Key::named(Key::Named::kRight, Key::Modifier::kCtrl),
     Command::kForwardWord, "forward-word"},
    {Key::named(Key::Named::kRight, Key::Modifier::kAlt), Command::kForwardWord,
     "forward-word"},
    {Key::named(Key::Named::kHome), Command::kBeginningOfLine,
     "beginning-of-line"},
    {Key::ctrl('A'), Command::kBeginningOfLine, "beginning-of-line"},
    {Key::named(Key::Named::kEnd), Command::kEndOfLine, "end-of-line"},
    {Key::ctrl('E'), Command::kEndOfLine, "end-of-line"},
    {Key::byte('\x7f'), Command::kBackwardDeleteChar, "backward-delete-char"},
    {Key::ctrl('H'), Command::kBackwardDeleteChar, "backward-delete-char"},
    {Key::named(Key::Named::kDelete), Command::kDeleteChar, "delete-char"},
    {Key::ctrl('D'), Command::kEndOfFile, "end-of-file"},
    {Key::ctrl('W'), Command::kUnixWordRubout, "unix-word-rubout"},
    {Key::alt('\x7f'), Command::kBackwardKillWord, "backward-kill-word"},
    {Key::alt('\b'), Command::kBackwardKillWord, "backward-kill-word"},
    {Key::alt('d'), Command::kKillWord, "kill-word"},
    {Key::ctrl('U'), Command::kUnixLineDiscard, "unix-line-discard"},
    {Key::ctrl('K'), Command::kKillLine, "kill-line"},
    {Key::ctrl('Y'), Command::kYank, "yank"},
    {Key::alt('y'), Command::kYankPop, "yank-pop"},
    {Key::ctrl('T'), Command::kTransposeChars, "transpose-chars"},
    {Key::ctrl('_'), Command::kUndo, "undo"},
    {Key::ctrlX('\x15'), Command::kUndo, "undo"},  // Ctrl+X Ctrl+U
    {Key::ctrl('L'), Command::kClearScreen, "clear-screen"},
    {Key::named(Key::Named::kUp), Command::kPreviousHistory,
     "previous-history"},
    {Key::ctrl('P'), Command::kPreviousHistory, "previous-history"},
    {Key::named(Key::Named::kDown), Command::kNextHistory, "next-history"},
    {Key::ctrl('N'), Command::kNextHistory, "next-history"},
    {Key::alt('<'), Command::kBeginningOfHistory, "beginning-of-history"},
    {Key::alt('>'), Command::kEndOfHistory, "end-of-history"},
    {Key::ctrl('R'), Command::kReverseSearchHistory, "reverse-search-history"},
    {Key::ctrl('S'), Command::kForwardSearchHistory, "forward-search-history"},
    {Key::byte('\t'), Command::kComplete, "complete"},
    {Key::byte('\r'), Command::kAcceptLine, "accept-line"},
    {Key::ctrl('J'), Command::kAcceptLine, "accept-line"},
    {Key::ctrl('G'), Command::kAbort, "abort"},
    {Key::named(Key::Named::kEscape), Command::kAbort, "abort"},
};

// Keys that the terminal itself takes, as signals, and that the documents
// list with the editor's: Ctrl+C ends the program, Ctrl+Z stops it.
inline constexpr std::string_view kTerminalKeys[] = {"Ctrl+C", "Ctrl+Z"};

// What `key` does; kNone for a key with no row.
constexpr Command commandOf(Key key) {
  // std::find_if is constexpr from C++20 on only.
  for (const Binding& binding : kBindings) {
    // cppcheck-suppress useStlAlgorithm
    if (binding.key == key) return binding.command;
  }
  return Command::kNone;
}
