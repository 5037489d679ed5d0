#include "io/words.h"

#include <climits>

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

Word::Problem textProblem(std::string_view gbk, bool marksNoGbkForm) {
  // Text is characters that show: GBK's characters, as the line editor
  // knows them too, less the control characters.
  for (size_t at = 0; at < gbk.size();) {
    size_t size =
        characterSize(Charset::kGbk, static_cast<unsigned char>(gbk[at]));
    if (size == 0) {  // 0xFF
      return marksNoGbkForm ? Word::Problem::kNoGbkForm
                            : Word::Problem::kBrokenGbk;
    }
    if (size == 2 &&
        (at + 1 == gbk.size() ||
         !continuesCharacter(Charset::kGbk, gbk.substr(at, 1),
                             static_cast<unsigned char>(gbk[at + 1])))) {
      return Word::Problem::kBrokenGbk;
    }
    if (characterColumns(Charset::kGbk, gbk.substr(at, size)) == 0) {
      return Word::Problem::kControl;
    }
    at += size;
  }
  return Word::Problem::kNone;
}

Word readWord(Console& console) {
  int c = firstAfterSeparators(console);
  if (c == Console::kEnd) return {};
  char typed[kTypedBytesKept];
  size_t length = 0;
  for (;;) {
    if (length < kTypedBytesKept) typed[length] = static_cast<char>(c);
    ++length;
    c = console.peek();
    if (c == Console::kEnd || isSeparator(c)) break;
    console.get();
  }
  std::string_view kept(typed,
                        length < kTypedBytesKept ? length : kTypedBytesKept);
  Word word = decodeWord(kept, length);
  // A word longer than any field is refused for that, whatever it holds.
  if (word.problem == Word::Problem::kNone && word.length <= Word::kKeptBytes) {
    word.problem = textProblem(word.view(), console.marksNoGbkForm());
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
