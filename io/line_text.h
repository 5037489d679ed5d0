// The text of the line being edited, with no screen: its bytes, the cursor,
// the edits taken back by undo, and the ring of texts removed that yank puts
// back. It edits whole characters of its encoding, a character being one that
// shows and the marks that combine with it; which edits join into one, for
// the ring and for undo, is its caller's to say.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/charset.h"

class LineText {
 public:
  // The longest text, in bytes, as a terminal's own line editing takes; an
  // edit that would make it longer is not made.
  static constexpr size_t kLongest = 4095;
  // How many removed texts yank and yank-pop reach back to.
  static constexpr size_t kRingTexts = 16;
  // How many edits undo takes back at the most.
  static constexpr size_t kUndoSteps = 100;

  explicit LineText(Charset charset) : charset_(charset) {}

  [[nodiscard]] const std::string& text() const { return text_; }
  // Where the cursor is, in bytes: always at a character's start.
  [[nodiscard]] size_t cursor() const { return cursor_; }
  [[nodiscard]] Charset charset() const { return charset_; }

  // A line anew (brought back from the history, or found), with the cursor
  // at `cursor`: nothing to take back. The ring stays.
  void set(std::string_view text, size_t cursor);
  void moveTo(size_t at) { cursor_ = at; }
  // The text as it stands becomes a line anew: nothing to take back.
  void forgetEdits() { undo_.clear(); }

  // The start of the character before `at` and the end of the one at it.
  [[nodiscard]] size_t before(size_t at) const;
  [[nodiscard]] size_t after(size_t at) const;
  // Where the word before `at` starts, and where the one at or after it ends:
  // a word is letters and digits (isWordCharacter()).
  [[nodiscard]] size_t wordStartBefore(size_t at) const;
  [[nodiscard]] size_t wordEndAfter(size_t at) const;
  // Back from `at` past spaces, then to the next space: what Ctrl+W removes.
  [[nodiscard]] size_t spaceWordStartBefore(size_t at) const;

  // The edits. Each gives false, and changes nothing, where there is nothing
  // to do or the text would grow past kLongest.
  //
  // Puts `text` at the cursor, and the cursor after it; `newStep` makes it an
  // edit of its own for undo, else it joins the one before (a run of typing).
  bool insert(std::string_view text, bool newStep);
  // Removes from `from` to `to`; the cursor goes to `from`.
  bool erase(size_t from, size_t to);
  // Removes from `from` to `to` into the ring: joined to the ring's last
  // text where `join` says, after it for a removal forward of the cursor and
  // before it for one backward; else as a text of its own, the oldest of a
  // full ring dropped.
  bool kill(size_t from, size_t to, bool join);
  // Puts the ring's last text at the cursor.
  bool yank();
  // Right after yank() or yankPop(): puts, in place of the text they put,
  // the one removed before it, going round from the oldest to the last.
  bool yankPop();
  // Swaps the characters around the cursor; at the end, the last two.
  bool transpose();
  // Puts `text` from `from` to the cursor, and the cursor after it.
  bool replace(size_t from, std::string_view text);
  // Takes the last edit back, cursor and all.
  bool undo();

 private:
  void remember();
  [[nodiscard]] bool wordAt(size_t at) const;

  Charset charset_;
  std::string text_;
  size_t cursor_ = 0;
  struct Before {
    std::string text;
    size_t cursor;
  };
  std::vector<Before> undo_;       // the text before each edit, the last last
  std::vector<std::string> ring_;  // texts removed, the last last
  size_t yankFrom_ = 0;            // where the last yank put its text
  size_t yankIndex_ = 0;           // and which of ring_ it was
};
