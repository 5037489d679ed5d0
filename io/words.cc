#include "io/words.h"

#include <climits>
#include <string>

#include "io/encoding.h"

namespace {

// Takes the rest of a word whose first bytes are already taken.
void skipRestOfWord(Console& console) {
  while (console.peek() != Console::kNoByte && !isSeparator(console.peek())) {
    console.get();
  }
}

// Takes separators, then the first byte after them; kNoByte where there is
// none.
int firstAfterSeparators(Console& console) {
  int c = console.get();
  while (c != Console::kNoByte && isSeparator(c)) c = console.get();
  return c;
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

Word readWord(Console& console, size_t keep) {
  int c = firstAfterSeparators(console);
  if (c == Console::kNoByte) return {};
  std::string typed;
  size_t length = 0;
  for (;;) {
    if (length < typedBytesKept(keep)) typed += static_cast<char>(c);
    ++length;
    c = console.peek();
    if (c == Console::kNoByte || isSeparator(c)) break;
    console.get();
  }
  if (console.typedCharset() == Charset::kGbk) {
    Word word;
    word.kept = typed.substr(0, keep);
    word.length = length;
    return word;
  }
  // Typed longer than typedBytesKept(keep), a word can only be too long: it
  // keeps nothing, and is not decoded.
  if (length > typed.size()) {
    Word word;
    word.length = length;
    return word;
  }
  return decodeUtf8Word(typed, keep);
}

void takeTypedBytes(Console& console, size_t gbkBytes) {
  size_t taken = 0;
  while (taken < gbkBytes) {
    int first = console.get();
    if (first == Console::kNoByte) return;
    if (console.typedCharset() == Charset::kGbk || first < 0x80) {
      ++taken;
      continue;
    }
    // The continuation bytes that its first byte announces, as far as they
    // come; a byte that starts no character is one alone.
    size_t size =
        characterSize(Charset::kUtf8, static_cast<unsigned char>(first));
    for (size_t i = 1; i < size; ++i) {
      int next = console.peek();
      if (next < 0x80 || next > 0xbf) break;
      console.get();
    }
    taken += 2;
  }
}

std::optional<int> readNumber(Console& console) {
  int c = firstAfterSeparators(console);
  if (c == Console::kNoByte) return std::nullopt;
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
  while (c != Console::kNoByte && c != '\n') c = console.get();
}
