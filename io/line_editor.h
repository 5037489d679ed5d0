// The line editor of a terminal, as a pure function of the keys typed: bytes
// go in, and out come the line to hand on and the bytes that draw it on the
// screen. It edits characters of the console's encoding (charset.h), never
// bytes, and keeps the lines typed earlier in the run. The terminal itself,
// its mode, width and signals, is terminal_posix.h's business.
//
// Its keys are readline's, as Emacs mode binds them by default:
//
//   text                     inserted at the cursor
//   Left Right, C-b C-f      a character back, forward
//   C-Left C-Right, M-b M-f  a word back, forward
//   Home End, C-a C-e        the line's start, end
//   Backspace C-h, Delete    remove the character before, under the cursor
//   C-d                      the same as Delete; on an empty line, the end
//                            of input
//   C-w                      remove back to a space
//   M-Backspace, M-d         remove the word before, after the cursor
//   C-u, C-k                 remove all before, after the cursor
//   C-y, M-y                 put back the text removed last; then, for it,
//                            the text removed before that
//   C-t                      swap the characters around the cursor
//   C-_, C-x C-u             take back the last edit
//   C-l                      clear the screen, draw the line at its top
//   Up Down, C-p C-n         the lines typed earlier, the last first
//   M-< M->                  the first line typed, the line being typed
//   C-r, C-s                 search the lines typed earlier, back, forward
//   Tab                      complete a word, where the line has a source
//   Enter (C-m, C-j)         hand the line on
//
// A word is letters and digits (charset.h's isWordCharacter). A removal by
// C-w, M-Backspace, M-d, C-u or C-k goes to a ring of texts removed, and
// removals one after another join into one text there. Any other control
// character or escape sequence is dropped, so none reaches a line.
//
// Where a terminal answers CSI 6n with where its cursor is, the editor asks
// it twice: once, at its first line, how wide a character of ambiguous
// width is there; and after each change of width, whether the terminal
// rewrapped its rows or cut them, so that the line is drawn anew where it
// now stands. It does without an answer (see waiting()).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/charset.h"
#include "io/completions.h"

class LineEditor {
 public:
  enum class Event {
    kNone,        // still editing
    kLine,        // Enter: line() is ready to hand on
    kEndOfInput,  // Ctrl+D on an empty line
  };

  // The longest line taken, in bytes, as a terminal's own line editing
  // takes; what is typed past it is dropped.
  static constexpr size_t kLongestLine = 4095;
  // How many earlier lines Up reaches back to.
  static constexpr size_t kHistoryLines = 100;
  // How many removed texts Ctrl+Y and Alt+Y reach back to.
  static constexpr size_t kRingTexts = 16;

  explicit LineEditor(Charset charset) : charset_(charset) {}

  // Starts a new line on a screen `columns` wide, whose cursor stands right
  // after `prompt`: what was written since the last line feed. Adds to
  // `screen` what puts the terminal's cursor where the line begins. Tab
  // completes from `completions` in this line, where they are given; the
  // editor keeps nothing of them after it.
  void begin(std::string_view prompt, size_t columns, std::string& screen,
             const Completions* completions = nullptr);

  // Takes the bytes typed from the front of `typed`, and any it kept from
  // earlier, until one of them ends the line or none is left, and adds to
  // `screen` what shows their effect; `typed` keeps what was not taken. On
  // kLine the line is line(), and the cursor is at the start of the next
  // screen line; begin() starts another, and feed() goes on with what is
  // left, even with nothing more typed.
  Event feed(std::string_view& typed, std::string& screen);

  // The screen is now `columns` wide: asks the terminal where its cursor
  // is, and draws the line anew once it knows, or once pause() says that no
  // answer came.
  void resize(size_t columns, std::string& screen);

  // How many milliseconds to wait for the next byte before pause(), while
  // the editor waits for bytes that may never come: the rest of what may be
  // an escape sequence, or the terminal's answer to where its cursor is;
  // keys typed meanwhile are kept until it knows. 0 while it waits for
  // nothing, as long as the next key takes.
  [[nodiscard]] int patience() const;

  // No byte came within patience(): a lone Esc is the Esc key, and no answer
  // from the terminal is coming (a character of ambiguous width is then one
  // column, and the terminal rewraps its rows). Goes on with the keys kept,
  // as feed() does.
  Event pause(std::string& screen);

  // Draws the prompt and the line anew at the start of the cursor's screen
  // line, on a screen `columns` wide, as after the program was stopped and
  // the shell wrote its own.
  void redraw(size_t columns, std::string& screen);

  // The line as it stands: after kLine, the line handed on, with its line
  // feed.
  [[nodiscard]] const std::string& line() const { return line_; }
  // Where the cursor is in line(), in bytes: always at a character's start.
  [[nodiscard]] size_t cursor() const { return cursor_; }
  // What stands before the line on the screen: the prompt, or while
  // searching, the search's own.
  [[nodiscard]] std::string shownPrompt() const;
  // How many columns a character of ambiguous width takes, as measured.
  [[nodiscard]] size_t ambiguousColumns() const { return ambiguous_; }

 private:
  // Where a character lies on the screen: its row below the prompt's first
  // one, and its column.
  struct Place {
    size_t row;
    size_t column;
  };

  enum class State { kText, kEscape, kCsi, kSs3, kCtrlX };
  // What decode() makes of the bytes typed: a byte below 0x80 that is a
  // control key, or one of these.
  enum Key {
    kNoKey = -1,      // nothing yet, or nothing that is a key
    kCharacter = -2,  // a character that shows, in pending_, to insert
    // Above any byte, so that no byte is mistaken for one.
    kUp = 1000,
    kDown,
    kLeft,
    kRight,
    kWordLeft,
    kWordRight,
    kHome,
    kEndOfLine,
    kDelete,
    kKillWordBack,
    kKillWordForward,
    kYankPop,
    kFirstLine,
    kLastLine,
    kUndo,
    kEscapeKey,  // Esc alone, as pause() finds it
    kReport,     // the terminal's CSI row;col R, not awaited any more
  };
  // What the editor is waiting for the terminal to say.
  enum class Asked { kNothing, kAmbiguousWidth, kWhereAfterResize };
  // What the last key did, for the keys whose effect hangs on it.
  enum class Last { kOther, kInsert, kKill, kYank, kTab };
  // An incremental search of the history.
  struct Search {
    bool on = false;
    bool backward = true;
    bool failed = false;
    std::string text;
    std::string lineBefore;  // the line and cursor to give back on Ctrl+G
    size_t cursorBefore = 0;
    size_t entryBefore = 0;
  };

  // Takes one byte into the key being typed; gives the key once it is
  // whole.
  int decode(char byte);
  int characterKey(char byte);
  static int altKey(char byte);
  static int csiKey(char final, std::string_view parameters);
  static int numberedKey(std::string_view parameters);
  Event take(char byte, std::string& screen);
  void keepWhileAsking(char byte, std::string& screen);
  void answered(std::string& screen);
  Event handle(int key, std::string& screen);
  Event edit(int key, std::string& screen);
  Event typeCharacter(Last last, std::string& screen);
  // Where a key that moves the cursor takes it; npos for any other key.
  [[nodiscard]] size_t movedTo(int key) const;
  // What a key that removes text removes; nothing for any other key.
  struct Span {
    size_t from;
    size_t to;
  };
  [[nodiscard]] std::optional<Span> killedBy(int key) const;
  void startSearch(bool backward, std::string& screen);
  Event searchKey(int key, std::string& screen);

  void insert(std::string_view text, std::string& screen);
  void kill(size_t from, size_t to);
  void yank(std::string& screen);
  void yankPop();
  void transpose();
  void complete(std::string& screen);
  void listCompletions(const std::vector<std::string>& words,
                       std::string& screen);
  void searchFor(size_t from, bool includeFrom);
  // Where `wanted` first stands in `text` from a character's start, or npos.
  [[nodiscard]] size_t findIn(std::string_view text,
                              std::string_view wanted) const;
  void endSearch();
  void remember();
  void undo();

  // The start of the character before byte `at` of `text`, `at` being a
  // start, and the start of the one after; a character is one that shows
  // and the marks that combine with it. Without `text`, of the line.
  [[nodiscard]] size_t before(std::string_view text, size_t at) const;
  [[nodiscard]] size_t after(std::string_view text, size_t at) const;
  [[nodiscard]] size_t before(size_t at) const { return before(line_, at); }
  [[nodiscard]] size_t after(size_t at) const { return after(line_, at); }
  [[nodiscard]] bool wordAt(size_t at) const;
  [[nodiscard]] size_t wordStartBefore(size_t at) const;
  [[nodiscard]] size_t wordEndAfter(size_t at) const;
  void erase(size_t from, size_t to);
  void recall(size_t entry);

  // The place the screen's cursor reaches after `text` is written from
  // `from`, the way a terminal wraps it.
  [[nodiscard]] Place advance(Place from, std::string_view text) const;
  [[nodiscard]] Place promptEnd() const {
    return advance({0, 0}, promptShown_);
  }
  // The columns `text` takes, were the row as wide as it needs.
  [[nodiscard]] size_t columnsOf(std::string_view text) const;
  // Where the character at byte `at` of the line stands; for the line's
  // end, where the next character would.
  [[nodiscard]] Place placeOf(size_t at) const;
  void moveTo(Place to, std::string& screen);
  // After writing from `from` to `end`: where `end` is a row's start, the
  // terminal's cursor waits at the end of the row above, and is brought down
  // to it.
  void settle(Place from, Place end, std::string& screen);
  void refresh(std::string& screen);
  void drawWhole(std::string& screen);
  Event enter(std::string& screen);

  Charset charset_;
  size_t columns_ = 80;
  size_t ambiguous_ = 1;
  std::string prompt_;
  std::string promptShown_;  // what stands before the line on the screen
  std::string line_;
  size_t cursor_ = 0;
  // The row of the screen's cursor, counted like a Place's.
  size_t cursorRow_ = 0;
  State state_ = State::kText;
  std::string pending_;  // a character's first bytes, or an escape's

  // History: the lines typed earlier, and while a line is typed, each as it
  // shows, edits and all, with the line being typed last.
  std::vector<std::string> history_;
  std::vector<std::string> shown_;
  size_t entry_ = 0;  // the entry of shown_ on the screen

  std::vector<std::string> ring_;  // texts removed, the last last
  size_t yankFrom_ = 0;            // where the last yank put its text
  size_t yankIndex_ = 0;           // and which of ring_ it was
  struct Before {
    std::string line;
    size_t cursor;
  };
  std::vector<Before> undo_;  // the line before each edit, the last last
  Last last_ = Last::kOther;
  const Completions* completions_ = nullptr;
  Search search_;
  std::string lastSearch_;

  // Asking the terminal where its cursor is.
  bool measured_ = false;
  Asked asked_ = Asked::kNothing;
  size_t answersOwed_ = 0;
  std::vector<Place> answers_;  // 0-based, as the terminal gave them
  std::string kept_;            // bytes typed while waiting for an answer
  std::string replay_;          // bytes kept, to take once it came
  // After a change of width: where the cursor would be now if the terminal
  // rewrapped its rows, and its column if it cut them.
  Place rewrapped_ = {0, 0};
  size_t cutColumn_ = 0;
  size_t rowsIfCut_ = 0;
};
