#include "io/words.h"

#include <climits>
#include <string>

#include "io/encoding.h"

namespace {

// Takes the rest of a word whose first bytes are already taken.
void skipRestOfWord(Console& console) {
  while (console.peek() != Console::kEnd && !isSeparator(console.peek())) {
    console.get();
  }
}

// Takes separators, then the first byte after them; kEnd where there is none.
int firstAfterSeparators(Console& console) {
  int c = console.get();
  while (c != Console::kEnd && isSeparator(c)) c = console.get();
  return c;
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

Word readWord(Console& console, size_t keep) {
  int c = firstAfterSeparators(console);
  if (c == Console::kEnd) return {};
  std::string typed;
  size_t length = 0;
  for (;;) {
    if (length < typedBytesKept(keep)) typed += static_cast<char>(c);
    ++length;
    c = console.peek();
    if (c == Console::kEnd || isSeparator(c)) break;
    console.get();
  }
  Word word = decodeWord(typed, length, keep);
  if (console.marksNoGbkForm() && word.problem == Word::Problem::kNone &&
      word.kept.find(Source::kNoGbkForm) != std::string::npos) {
    word.problem = Word::Problem::kNoGbkForm;
  }
  return word;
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
  // Gathered in a wider integer that stops one past an int's range, so it
  // never overflows however many digits come.
  constexpr long long kPastInt = static_cast<long long>(INT_MAX) + 2;
  long long value = c - '0';
  while (isDigit(console.peek())) {
    int digit = console.get() - '0';
    if (value < kPastInt) value = value * 10 + digit;
  }
  if (negative) value = -value;
  // Too big or not, what follows the digits is left for the next read.
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

void skipLine(Console& console) {
  int c = console.get();
  while (c != Console::kEnd && c != '\n') c = console.get();
}
