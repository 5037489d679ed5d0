// The line editor of a terminal, as a pure function of the keys typed: bytes
// go in, and out come the line to hand on and the bytes that draw it on the
// screen. It edits characters of the console's encoding (charset.h), never
// bytes, and keeps the lines typed earlier in the run. The terminal itself,
// its mode, width and signals, is terminal_posix.h's business.
//
// Keys: text is inserted at the cursor; Left, Right, Ctrl+B and Ctrl+F move
// by a character; Home, End, Ctrl+A and Ctrl+E go to the line's ends;
// Backspace, Ctrl+H, Delete and Ctrl+D (on a line that is not empty) remove
// one; Ctrl+U removes all before the cursor, Ctrl+K all after it, Ctrl+W the
// word before it; Up and Down step through the lines typed earlier; Enter
// hands the line on; Ctrl+D on an empty line ends the input. Any other
// control character or escape sequence is dropped, so none reaches a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/charset.h"

class LineEditor {
 public:
  enum class Event {
    kNone,  // still editing
    kLine,  // Enter: line() is ready to hand on
    kEndOfInput,  // Ctrl+D on an empty line
  };

  // The longest line taken, in bytes, as a terminal's own line editing
  // takes; what is typed past it is dropped.
  static constexpr size_t kLongestLine = 4095;
  // How many earlier lines Up reaches back to.
  static constexpr size_t kHistoryLines = 100;

  explicit LineEditor(Charset charset) : charset_(charset) {}

  // Starts a new line on a screen `columns` wide, whose cursor stands right
  // after `prompt`: what was written since the last line feed. Adds to
  // `screen` what puts the terminal's cursor where the line begins.
  void begin(std::string_view prompt, size_t columns, std::string& screen);

  // Takes one byte typed and adds to `screen` what shows its effect. On
  // kLine the line is line(), and the cursor is at the start of the next
  // screen line; begin() starts another.
  Event feed(char byte, std::string& screen);

  // The screen is now `columns` wide.
  void resize(size_t columns) { columns_ = columns == 0 ? 1 : columns; }

  // Draws the prompt and the line anew at the start of the cursor's screen
  // line, as after the program was stopped and the shell wrote its own.
  void redraw(std::string& screen);

  // The line as it stands: after kLine, the line handed on, with its line
  // feed.
  [[nodiscard]] const std::string& line() const { return line_; }
  // Where the cursor is in line(), in bytes: always at a character's start.
  [[nodiscard]] size_t cursor() const { return cursor_; }

 private:
  // Where a character lies on the screen: its row below the prompt's first
  // one, and its column.
  struct Place {
    size_t row;
    size_t column;
  };

  enum class State { kText, kEscape, kCsi, kSs3 };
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
    kHome,
    kEndOfLine,
    kDelete,
  };

  // Takes one byte into the key being typed; gives the key once it is
  // whole.
  int decode(char byte);
  int characterKey(char byte);
  static int letterKey(char final);
  static int numberedKey(std::string_view parameters);
  Event handle(int key, std::string& screen);
  void insert(std::string_view character, std::string& screen);
  // The start of the character before byte `at`, `at` being a start.
  [[nodiscard]] size_t before(size_t at) const;
  [[nodiscard]] size_t after(size_t at) const;
  void erase(size_t from, size_t to);
  void recall(size_t entry);
  // The place the screen's cursor reaches after `text` is written from
  // `from`, the way a terminal wraps it.
  [[nodiscard]] Place advance(Place from, std::string_view text) const;
  [[nodiscard]] Place promptEnd() const { return advance({0, 0}, prompt_); }
  void moveTo(Place to, std::string& screen);
  void refresh(std::string& screen);
  Event enter(std::string& screen);

  Charset charset_;
  size_t columns_ = 80;
  std::string prompt_;
  std::string line_;
  size_t cursor_ = 0;
  // The row of the screen's cursor, counted like a Place's.
  size_t cursorRow_ = 0;
  State state_ = State::kText;
  std::string pending_;  // a character's first bytes, or an escape's
  std::vector<std::string> history_;
  size_t entry_ = 0;   // the history entry shown; history_.size() for none
  std::string draft_;  // the line being typed, kept while Up shows others
};
