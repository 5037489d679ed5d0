// A terminal's screen as the line editor's tests and fuzzer see it: it takes
// the bytes written to a terminal and keeps what they show, the way xterm and
// tmux do: characters of the console's encoding, each one or two columns
// wide, wrapping at the row's end, with carriage return, line feed and the
// few escape sequences the editor writes (cursor up, down and right, erase
// below). Rows grow downward without end; row 0 is where the prompt starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/charset.h"

class TestingScreen {
 public:
  TestingScreen(Charset charset, size_t columns)
      : charset_(charset), columns_(columns) {}

  void show(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      auto first = static_cast<unsigned char>(bytes[i]);
      if (first == 0x1b) {
        i = escape(bytes, i);
        continue;
      }
      size_t size = characterSize(charset_, first);
      if (size == 0 || i + size > bytes.size()) size = 1;
      std::string_view character = bytes.substr(i, size);
      i += size;
      if (character == "\r") {
        column_ = 0;
      } else if (character == "\n") {
        ++row_;
        column_ = column_ == columns_ ? columns_ - 1 : column_;
      } else if (size_t width = characterColumns(charset_, character)) {
        put(character, width);
      } else {
        ++strayBytes;
      }
    }
  }

  // Every character on the screen, row after row: the cells a wrap left
  // blank are not there, nor is anything erased.
  [[nodiscard]] std::string text() const {
    std::string all;
    for (const auto& row : rows_) {
      for (const std::string& cell : row) all += cell;
    }
    return all;
  }

  // How many characters stand before the cursor.
  [[nodiscard]] size_t charactersBeforeCursor() const {
    size_t count = 0;
    for (size_t r = 0; r < rows_.size() && r <= row_; ++r) {
      for (size_t c = 0; c < rows_[r].size(); ++c) {
        if (r == row_ && c >= column_) break;
        count += rows_[r][c].empty() ? 0 : 1;
      }
    }
    return count;
  }

  // Bytes that were neither a character that shows nor a known control.
  size_t strayBytes = 0;
  // Set when the cursor was sent above the prompt's first row.
  bool aboveTop = false;

 private:
  // Cells hold a character, or nothing: never written, erased, the right
  // half of a wide character, or the end of a row a wide one did not fit.
  std::vector<std::string>& rowAt(size_t r) {
    if (rows_.size() <= r) rows_.resize(r + 1);
    if (rows_[r].size() < columns_) rows_[r].resize(columns_);
    return rows_[r];
  }

  void put(std::string_view character, size_t width) {
    // The cursor waits at the row's end (column_ == columns_) until a
    // character comes, which then starts the next row; so does a wide
    // character that does not fit the rest of the row.
    if (column_ + width > columns_) {
      ++row_;
      column_ = 0;
    }
    std::vector<std::string>& row = rowAt(row_);
    row[column_].assign(character);
    if (width == 2 && column_ + 1 < columns_) row[column_ + 1].clear();
    column_ += width;
  }

  size_t escape(std::string_view bytes, size_t at) {
    size_t i = at + 1;
    if (i < bytes.size() && bytes[i] == '[') {
      ++i;
      size_t count = 0;
      bool counted = false;
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
        count = count * 10 + static_cast<size_t>(bytes[i++] - '0');
        counted = true;
      }
      if (!counted) count = 1;
      if (i < bytes.size()) {
        char final = bytes[i++];
        if (column_ == columns_) column_ = columns_ - 1;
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
          case 'J': {
            std::vector<std::string>& row = rowAt(row_);
            for (size_t c = column_; c < columns_; ++c) row[c].clear();
            if (rows_.size() > row_ + 1) rows_.resize(row_ + 1);
            return i;
          }
          default:
            break;
        }
      }
    }
    ++strayBytes;
    return i;
  }

  Charset charset_;
  size_t columns_;
  std::vector<std::vector<std::string>> rows_;
  size_t row_ = 0;
  size_t column_ = 0;
};
