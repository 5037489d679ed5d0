// A terminal's screen as the line editor's tests and fuzzer see it: it takes
// the bytes written to a terminal and keeps what they show, the way xterm and
// tmux do: characters of the console's encoding, each as wide as its Unicode
// character (ambiguous ones as the terminal is set), marks combining with the
// character before them, wrapping at the row's end, with carriage return,
// line feed, the bell and the escape sequences the editor writes (cursor up,
// down and right, home, save and restore, erase below, in the row and all).
// It answers CSI 6n with where its cursor is, if it is set to, CSI > c as it
// is told to (sayWhoItIs()), and takes a
// change of width as one of three kinds of terminal does (Resize): rewrapping
// its rows, as tmux and most current terminals, cutting them, as xterm, or
// both, as xterm.js. Rows grow downward without end; row 0 is where the
// prompt starts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/charset.h"

// How many characters `text` shows: a mark that combines is none. What a
// test counts a screen's characters against.
inline size_t shownCharacters(Charset charset, std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    std::string_view character = nextCharacter(charset, text.substr(i));
    if (!combines(charset, character)) ++count;
    i += character.size();
  }
  return count;
}

class TestingScreen {
 public:
  // How a terminal takes a change of width: it rewraps every line (tmux),
  // cuts every row (xterm, pyte), or rewraps every line but the cursor's,
  // whose rows it cuts (xterm.js).
  enum class Resize { kRewraps, kCuts, kCutsTheCursorsLine };

  TestingScreen(Charset charset, size_t columns, size_t ambiguousColumns = 1,
                bool answers = true)
      : charset_(charset),
        columns_(columns),
        ambiguous_(ambiguousColumns),
        answering_(answers) {}

  void show(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      auto first = static_cast<unsigned char>(bytes[i]);
      if (first == 0x1b) {
        i = escape(bytes, i);
        continue;
      }
      std::string_view character = nextCharacter(charset_, bytes.substr(i));
      i += character.size();
      if (character == "\r") {
        column_ = 0;
      } else if (character == "\n") {
        ++row_;
        column_ = std::min(column_, columns_ - 1);
      } else if (character == "\b") {
        column_ = std::min(column_, columns_ - 1);
        if (column_ > 0) --column_;
      } else if (character == "\a") {
        ++bells;
      } else if (isControl(charset_, character)) {
        ++strayBytes;
      } else {
        put(character, characterColumns(charset_, character, ambiguous_));
      }
    }
  }

  // Answers CSI > c with `answer` from now on, and at once where it was
  // asked before: a terminal that says who it is, late or not.
  void sayWhoItIs(std::string answer) {
    whoItIs_ = std::move(answer);
    if (askedWho_) answers_ += whoItIs_;
  }

  // Says the cursor waiting at a row's end stands in the row's last column,
  // as xterm does, where tmux says it stands past it.
  void sayRowEndIsTheLastColumn() { rowEndInLastColumn_ = true; }

  // What the terminal answered to CSI 6n since the last call: what the
  // editor reads among the keys.
  std::string answers() {
    std::string given;
    given.swap(answers_);
    return given;
  }

  // The screen is now `columns` wide, and took it as `how` says.
  void resize(size_t columns, Resize how) {
    if (columns == columns_) return;  // no change: nothing moves
    if (how == Resize::kCuts) {
      for (Row& row : rows_) row.cells.resize(columns);
      column_ = std::min(column_, columns - 1);
      columns_ = columns;
      return;
    }
    rewrap(columns, how == Resize::kCutsTheCursorsLine);
  }

  // Every character on the screen, row after row: the cells a wrap left
  // blank are not there, nor is anything erased.
  [[nodiscard]] std::string text() const {
    std::string all;
    for (const Row& row : rows_) {
      for (const std::string& cell : row.cells) all += cell;
    }
    return all;
  }

  // How many characters the screen shows; a mark that combines is none.
  [[nodiscard]] size_t characters() const {
    size_t count = 0;
    for (const Row& row : rows_) {
      for (const std::string& cell : row.cells) count += cell.empty() ? 0 : 1;
    }
    return count;
  }

  // True when the cursor stands on the character numbered `index` (from 0,
  // row after row), or, with `index` the count of them, where the next one
  // would go.
  [[nodiscard]] bool cursorBefore(size_t index) const {
    size_t count = 0;
    size_t row = 0;
    size_t column = 0;  // where the next character would go
    for (size_t r = 0; r < rows_.size(); ++r) {
      for (size_t c = 0; c < rows_[r].cells.size(); ++c) {
        const std::string& cell = rows_[r].cells[c];
        if (cell.empty()) continue;
        if (count == index) return row_ == r && column_ == c;
        ++count;
        row = r;
        column = c + widthOf(cell);
        if (column >= columns_) {
          ++row;
          column = 0;
        }
      }
    }
    return count == index && row_ == row && column_ == column;
  }

  // Bytes that were neither a character that shows nor a known control.
  size_t strayBytes = 0;
  // Set when the cursor was sent above the prompt's first row.
  // True when row `r` goes on at the next row's start: one line to rewrap.
  [[nodiscard]] bool goesOn(size_t r) const {
    return r < rows_.size() && rows_[r].wrapped;
  }
  // The row the cursor is on, the screen's first being 0.
  [[nodiscard]] size_t cursorRow() const { return row_; }

  bool aboveTop = false;
  size_t bells = 0;

 private:
  struct Row {
    // A cell holds a character and the marks that combine with it, or
    // nothing: never written, erased, the right half of a wide character,
    // or the end of a row a wide one did not fit.
    std::vector<std::string> cells;
    bool wrapped = false;  // a character went on at the next row's start
  };

  size_t widthOf(std::string_view cell) const {
    return std::max<size_t>(
        1,
        characterColumns(charset_, nextCharacter(charset_, cell), ambiguous_));
  }

  Row& rowAt(size_t r) {
    if (rows_.size() <= r) rows_.resize(r + 1);
    if (rows_[r].cells.size() < columns_) rows_[r].cells.resize(columns_);
    return rows_[r];
  }

  void put(std::string_view character, size_t width) {
    if (width == 0) {
      // A combining mark joins the character before it.
      std::vector<std::string>& cells = rowAt(row_).cells;
      for (size_t c = std::min(column_, columns_); c > 0; --c) {
        if (!cells[c - 1].empty()) {
          cells[c - 1] += character;
          return;
        }
      }
      ++strayBytes;
      return;
    }
    // The cursor waits at the row's end (column_ == columns_) until a
    // character comes, which then starts the next row; so does a wide
    // character that does not fit the rest of the row.
    if (column_ + width > columns_) {
      rowAt(row_).wrapped = true;
      ++row_;
      column_ = 0;
    }
    std::vector<std::string>& cells = rowAt(row_).cells;
    cells[column_].assign(character);
    if (width == 2 && column_ + 1 < columns_) cells[column_ + 1].clear();
    column_ += width;
  }

  // Lays every run of wrapped rows out anew at `columns`, the cursor with
  // the character it stood on, or after the last one of its run; with
  // `cutCursorsLine`, all but the cursor's run, whose rows are cut.
  void rewrap(size_t columns, bool cutCursorsLine) {
    struct Line {
      std::vector<std::string> characters;
      bool hasCursor = false;
      size_t cursorAt = 0;  // the character the cursor stood on
      std::vector<Row> rows;
    };
    std::vector<Line> lines;
    bool continues = false;
    size_t cursorRowInLine = 0;
    for (size_t r = 0; r < std::max(rows_.size(), row_ + 1); ++r) {
      if (!continues) lines.emplace_back();
      Line& line = lines.back();
      const Row empty;
      const Row& row = r < rows_.size() ? rows_[r] : empty;
      if (r == row_) cursorRowInLine = line.rows.size();
      line.rows.push_back(row);
      for (size_t c = 0; c < row.cells.size(); ++c) {
        if (r == row_ && c == column_) {
          line.hasCursor = true;
          line.cursorAt = line.characters.size();
        }
        if (!row.cells[c].empty()) line.characters.push_back(row.cells[c]);
      }
      if (r == row_ && !line.hasCursor) {
        line.hasCursor = true;
        line.cursorAt = line.characters.size();
      }
      continues = row.wrapped;
    }
    size_t column = std::min(column_, columns - 1);
    columns_ = columns;
    rows_.clear();
    size_t r = 0;
    for (const Line& line : lines) {
      if (cutCursorsLine && line.hasCursor) {
        for (size_t i = 0; i < line.rows.size(); ++i) {
          rowAt(r + i) = line.rows[i];
          rows_[r + i].cells.resize(columns_);
        }
        row_ = r + cursorRowInLine;
        column_ = column;
        r += line.rows.size();
        continue;
      }
      size_t c = 0;
      rowAt(r);
      for (size_t i = 0; i <= line.characters.size(); ++i) {
        bool last = i == line.characters.size();
        bool cursorHere = line.hasCursor && line.cursorAt == i;
        size_t width = last ? 0 : widthOf(line.characters[i]);
        // A character that does not fit goes to the next row; the cursor
        // after a last one that filled its row waits at that row's end, as
        // tmux leaves it.
        if (c + width > columns_ && !last) {
          rowAt(r).wrapped = true;
          ++r;
          c = 0;
          rowAt(r);
        }
        if (cursorHere) {
          row_ = r;
          column_ = c;
        }
        if (last) break;
        rowAt(r).cells[c] = line.characters[i];
        c += width;
      }
      ++r;
    }
    rows_.resize(std::max(r, row_ + 1));
    for (Row& row : rows_) row.cells.resize(columns_);
  }

  size_t escape(std::string_view bytes, size_t at) {
    size_t i = at + 1;
    if (i < bytes.size() && (bytes[i] == '7' || bytes[i] == '8')) {
      if (bytes[i] == '7') {
        savedRow_ = row_;
        savedColumn_ = column_;
      } else {
        row_ = savedRow_;
        column_ = savedColumn_;
      }
      return i + 1;
    }
    if (i < bytes.size() && bytes[i] == '[') {
      ++i;
      bool who = i < bytes.size() && bytes[i] == '>';
      if (who) ++i;
      size_t count = 0;
      bool counted = false;
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
        count = count * 10 + static_cast<size_t>(bytes[i++] - '0');
        counted = true;
      }
      if (!counted) count = 1;
      if (i < bytes.size()) {
        char final = bytes[i++];
        if (column_ == columns_ && final != 'n') column_ = columns_ - 1;
        switch (final) {
          case 'A':
            aboveTop = aboveTop || count > row_;
            row_ = count > row_ ? 0 : row_ - count;
            return i;
          case 'B':
            row_ += count;
            return i;
          case 'C':
            column_ =
                column_ + count >= columns_ ? columns_ - 1 : column_ + count;
            return i;
          case 'H':
            row_ = 0;
            column_ = 0;
            return i;
          case 'J':
            if (counted && count == 2) {
              rows_.clear();
              return i;
            }
            clearRowFromCursor();
            if (rows_.size() > row_ + 1) rows_.resize(row_ + 1);
            return i;
          case 'K':
            clearRowFromCursor();
            return i;
          case 'X': {  // erases characters where they stand, and no more
            std::vector<std::string>& cells = rowAt(row_).cells;
            for (size_t c = column_; c < std::min(columns_, column_ + count);
                 ++c) {
              cells[c].clear();
            }
            return i;
          }
          case 'c':
            if (!who) break;
            // Who the terminal is: answered as it was told to, or not.
            askedWho_ = true;
            answers_ += whoItIs_;
            return i;
          case 'n':
            if (count == 6) {
              if (answering_) {
                size_t column = rowEndInLastColumn_
                                    ? std::min(column_, columns_ - 1)
                                    : column_;
                answers_ += "\x1b[" + std::to_string(row_ + 1) + ";" +
                            std::to_string(column + 1) + "R";
              }
              return i;
            }
            break;
          default:
            break;
        }
      }
    }
    ++strayBytes;
    return i;
  }

  // Erasing from a row's start ends the row above there, as tmux and
  // xterm.js take it: the two are no longer one line to rewrap.
  void clearRowFromCursor() {
    Row& row = rowAt(row_);
    for (size_t c = column_; c < columns_; ++c) row.cells[c].clear();
    if (column_ == 0 && row_ > 0) rowAt(row_ - 1).wrapped = false;
  }

  Charset charset_;
  size_t columns_;
  size_t ambiguous_;
  bool answering_;
  std::vector<Row> rows_;
  size_t row_ = 0;
  size_t column_ = 0;
  size_t savedRow_ = 0;
  size_t savedColumn_ = 0;
  std::string answers_;
  std::string whoItIs_;  // the answer to CSI > c; none where empty
  bool askedWho_ = false;
  bool rowEndInLastColumn_ = false;
};
