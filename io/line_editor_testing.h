// What the line editor's tests share: keys as a terminal sends them, a few
// characters in each encoding, and Typing, an editor on a testing screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "io/line_editor.h"
#include "io/testing_screen.h"

// Keys as a terminal sends them.
inline const std::string kLeft = "\x1b[D";
inline const std::string kRight = "\x1b[C";
inline const std::string kUp = "\x1b[A";
inline const std::string kDown = "\x1b[B";
inline const std::string kHome = "\x1b[H";
inline const std::string kEndKey = "\x1b[F";
inline const std::string kDelete = "\x1b[3~";
inline const std::string kBackspace = "\x7f";
inline const std::string kAlt = "\x1b";
inline const std::string kCtrlLeft = "\x1b[1;5D";
inline const std::string kCtrlRight = "\x1b[1;5C";

// 张, 王, 李 and 三 in UTF-8 and in GBK.
inline const std::string kZhang = "\xe5\xbc\xa0";
inline const std::string kWang = "\xe7\x8e\x8b";
inline const std::string kLi = "\xe6\x9d\x8e";
inline const std::string kSan = "\xe4\xb8\x89";
inline const std::string kZhangGbk = "\xd5\xc5";
inline const std::string kWangGbk = "\xcd\xf5";
inline const std::string kLiGbk = "\xc0\xee";
inline const std::string kSanGbk = "\xc8\xfd";
inline const std::string kSiGbk = "\xcb\xc4";       // 四
inline const std::string kCommaGbk = "\xa3\xac";    // ，
inline const std::string kCombinedE = "e\xcc\x81";  // e and a combining acute

// An editor on a screen of `columns` after `prompt`, typed into a byte at a
// time; after every byte the screen must show the prompt and the line (below
// `above`, what the test expects there), with the cursor on the character it
// stands before. The screen answers CSI 6n unless told not to; then every
// wait for an answer ends with pause(), as when none comes.
struct Typing {
  // `shownBefore` is what the program wrote before the prompt's line, and
  // `shownAbove` its characters.
  Typing(Charset encoding, size_t width, std::string before = "> ",
         size_t ambiguous = 1, bool answers = true,
         std::string_view shownBefore = "", std::string shownAbove = "")
      : charset(encoding),
        columns(width),
        prompt(std::move(before)),
        above(std::move(shownAbove)),
        editor(encoding),
        screen(encoding, width, ambiguous, answers) {
    screen.show(shownBefore);
    screen.show(prompt);
    begin();
  }

  void begin(const ConsoleCompletions* completions = nullptr) {
    std::string bytes;
    editor.begin(prompt, columns, bytes, completions);
    show(bytes);
    settle();
  }

  // Shows what the editor drew, and hands it what the terminal answered:
  // while `slow`, the answers are held, and come before the next ones.
  void show(std::string bytes) {
    for (;;) {
      screen.show(bytes);
      std::string answers = screen.answers();
      if (slow) {
        held += answers;
        return;
      }
      answers = std::exchange(held, "") + answers;
      if (answers.empty()) return;
      std::string_view rest(answers);
      bytes.clear();
      EXPECT_EQ(LineEditor::Event::kNone, editor.feed(rest, bytes));
    }
  }

  // No more keys come for a while.
  LineEditor::Event settle() {
    LineEditor::Event event = LineEditor::Event::kNone;
    while (editor.patience() > 0 && event == LineEditor::Event::kNone) {
      std::string bytes;
      event = editor.pause(bytes);
      show(bytes);
    }
    return event;
  }

  void check() {
    std::string want = above + editor.shownPrompt() + editor.line();
    EXPECT_EQ(want, screen.text());
    std::string_view after =
        std::string_view(editor.line()).substr(editor.cursor());
    EXPECT_TRUE(screen.cursorBefore(screen.characters() -
                                    shownCharacters(charset, after)))
        << "the cursor is not on its character";
    EXPECT_EQ(0u, screen.strayBytes);
    EXPECT_FALSE(screen.aboveTop);
  }

  // Types `keys`, then waits; gives the last event.
  LineEditor::Event type(std::string_view keys) {
    LineEditor::Event event = LineEditor::Event::kNone;
    for (char byte : keys) {
      std::string bytes;
      std::string_view one(&byte, 1);
      event = editor.feed(one, bytes);
      show(bytes);
      if (event != LineEditor::Event::kNone) return event;
      check();
    }
    event = settle();
    if (event == LineEditor::Event::kNone) check();
    return event;
  }

  // The screen is now `width` wide, and took it as `how` says; the editor
  // has drawn anew, checked unless told not to.
  void resize(size_t width, TestingScreen::Resize how, bool checked = true) {
    columns = width;
    screen.resize(width, how);
    std::string bytes;
    editor.resize(width, bytes);
    show(bytes);
    settle();
    if (checked) check();
  }

  // Types `keys` and Enter; gives the line handed on, and starts the next
  // line on a fresh screen.
  std::string line(std::string_view keys) {
    type(keys);
    EXPECT_EQ(LineEditor::Event::kLine, type("\r"));
    std::string handed = editor.line();
    screen = TestingScreen(charset, columns);
    above.clear();
    screen.show(prompt);
    begin();
    return handed;
  }

  Charset charset;
  size_t columns;
  std::string prompt;
  std::string above;
  LineEditor editor;
  TestingScreen screen;
  bool slow = false;
  std::string held;  // answers a slow terminal has not given yet
};
