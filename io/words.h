// The rules for reading the console: where a word ends, what a word keeps,
// and how a whole number is read. They know no encoding: a typed word becomes
// GBK through decodeWord() (encoding.h), which the console's encoding file
// defines.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "io/console.h"

// Space, tab, line feed, vertical tab, form feed and carriage return separate
// words, so CRLF line ends work. So does a NUL byte: a field is a
// zero-terminated string and can never hold one.
inline bool isSeparator(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}

// One word as typed, as the GBK bytes that are stored and compared: its first
// bytes, enough for the widest field, and its whole length. A longer word is
// taken whole but kept only in part, so that it is known to be too long
// without being stored anywhere.
struct Word {
  static constexpr size_t kKept = 12;

  // Why a word is no text that a field may hold. A word that is text is
  // well-formed GBK with no control character.
  enum class Problem {
    kNone,
    kBadUtf8,    // typed on a UTF-8 console, and not UTF-8
    kNoGbkForm,  // has a character that GBK cannot hold
    kBrokenGbk,  // a lead byte without its trail, or a byte GBK never has
    kControl,    // holds a control character: ESC, backspace, DEL and such
  };

  // The word, zero-terminated; for a word longer than kKept, its first kKept
  // bytes only, so check fits() before using it as a whole.
  [[nodiscard]] const char* text() const { return kept; }
  [[nodiscard]] std::string_view view() const {
    return {kept, length < kKept ? length : kKept};
  }
  // True for a word that is text of at most `maxLength` bytes.
  [[nodiscard]] bool fits(size_t maxLength) const {
    return problem == Problem::kNone && length <= maxLength;
  }

  char kept[kKept + 1] = {};
  size_t length = 0;
  Problem problem = Problem::kNone;
};

// How many bytes the GBK character that starts with `first` takes: two after
// a lead byte (0x81 to 0xFE), one otherwise.
inline size_t gbkCharacterSize(char first) {
  auto byte = static_cast<unsigned char>(first);
  return byte >= 0x81 && byte <= 0xfe ? 2 : 1;
}

// What keeps the GBK bytes `gbk` from being text, or Problem::kNone. Text is
// well-formed GBK: a lead byte (0x81 to 0xFE) and a trail byte (0x40 to 0x7E
// or 0x80 to 0xFE) after it, or one byte below 0x81 (0x80 is code page 936's
// euro sign); whether a pair is an assigned character is not asked. And it
// holds no control character: 0x01 to 0x08, 0x0E to 0x1F and 0x7F (the other
// bytes below 0x20 separate words). 0xFF is never GBK; from a source that
// marksNoGbkForm() it stands for a character that GBK cannot hold.
Word::Problem textProblem(std::string_view gbk, bool marksNoGbkForm);

// Skips separators, then takes every byte up to the next separator, leaving
// that one unread, and makes a Word of them with decodeWord(), judged by
// textProblem(). When input ends or fails before a word begins, gives an
// empty Word with the console ended(); after an error met within the word,
// the console is ended() too.
Word readWord(Console& console);

// Skips separators, then takes an optional sign and the digits after it,
// leaving the next byte unread; a number too big for an int gives nullopt,
// with what follows its digits left unread all the same. Anything else there,
// a sign with no digit after it say, is taken up to the next separator as one
// word and gives nullopt. Gives nullopt with the console ended() when input
// ends or fails before anything is read.
std::optional<int> readNumber(Console& console);

// Takes the rest of the line, its line feed included, so that the next read
// waits for a new line. Where input ends first, the console is ended().
void skipLine(Console& console);

// How many typed bytes of a word are kept for decoding. A word typed longer
// than this can only be too long: even in UTF-8, whose Chinese characters
// take three bytes to GBK's two, it has more than Word::kKept bytes of GBK.
constexpr size_t kTypedKept = 3 * Word::kKept;
