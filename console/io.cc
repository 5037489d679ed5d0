#include "console/io.h"

#include <climits>
#include <cstring>

#include "console/encoding.h"

void Console::flush() {
  if (outLength_ == 0) return;
  sink_.write(out_, outLength_);
  outLength_ = 0;
}

void Console::writeSlow(std::string_view text) {
  // Fill the buffer to the brim first, so that every write but the ones
  // before a wait for input hands over a whole buffer.
  size_t room = kOutputSize - outLength_;
  text.copy(out_ + outLength_, room);
  outLength_ = kOutputSize;
  flush();
  text.remove_prefix(room);
  if (text.size() >= kOutputSize) {
    sink_.write(text.data(), text.size());
    return;
  }
  text.copy(out_, text.size());
  outLength_ = text.size();
}

void Console::spill() {
  sink_.write(out_, kOutputSize);
  outLength_ -= kOutputSize;
  std::memmove(out_, out_ + kOutputSize, outLength_);
}

bool Console::fill() {
  if (sourceDone_) return false;
  flush();
  inPosition_ = 0;
  inLength_ = source_.read(in_, kInputSize);
  sourceDone_ = inLength_ == 0;
  return !sourceDone_;
}

namespace {

// Takes the rest of a word whose first bytes are already taken.
void skipRestOfWord(Console& console) {
  while (console.peek() != Console::kEnd && !isSeparator(console.peek())) {
    console.get();
  }
}

// Takes separators, then the first byte after them; kEnd at end of input.
int firstAfterSeparators(Console& console) {
  int c = console.get();
  while (c != Console::kEnd && isSeparator(c)) c = console.get();
  return c;
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

bool readWord(Console& console, Word* word) {
  int c = firstAfterSeparators(console);
  if (c == Console::kEnd) return false;
  char typed[kTypedKept];
  size_t length = 0;
  for (;;) {
    if (length < kTypedKept) typed[length] = static_cast<char>(c);
    ++length;
    c = console.peek();
    if (c == Console::kEnd || isSeparator(c)) break;
    console.get();
  }
  decodeWord({typed, length < kTypedKept ? length : kTypedKept}, length, word);
  return true;
}

std::optional<int> readNumber(Console& console) {
  int c = firstAfterSeparators(console);
  if (c == Console::kEnd) return std::nullopt;
  bool negative = c == '-';
  if ((c == '-' || c == '+') && isDigit(console.peek())) c = console.get();
  if (!isDigit(c)) {
    skipRestOfWord(console);
    return std::nullopt;
  }
  // Gathered as a negative number, whose range reaches one further than the
  // positive one, so INT_MIN reads without overflow.
  int value = 0;
  for (;;) {
    int digit = c - '0';
    if (value < (INT_MIN + digit) / 10) {
      skipRestOfWord(console);
      return std::nullopt;
    }
    value = value * 10 - digit;
    if (!isDigit(console.peek())) break;
    c = console.get();
  }
  if (!negative) {
    if (value == INT_MIN) {
      skipRestOfWord(console);
      return std::nullopt;
    }
    value = -value;
  }
  return value;
}
