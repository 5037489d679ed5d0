// One word as typed, as readWord() (words.h) gives it and decodeWord()
// (encoding.h) makes it: its GBK bytes, as far as a field could want them,
// and why it is no text, if it is none.
#pragma once

#include <cstddef>
#include <string_view>

// One word as typed, as the GBK bytes that are stored and compared: its first
// bytes, enough for the widest field, and its whole length. A longer word is
// taken whole but kept only in part, so that it is known to be too long
// without being stored anywhere.
struct Word {
  static constexpr size_t kKeptBytes = 12;

  // Why a word is no text that a field may hold. A word that is text is
  // well-formed GBK with no control character.
  enum class Problem {
    kNone,
    kBadUtf8,    // typed on a UTF-8 console, and not UTF-8
    kNoGbkForm,  // has a character that GBK cannot hold
    kBrokenGbk,  // a lead byte without its trail, or a byte GBK never has
    kControl,    // holds a control character: ESC, backspace, DEL and such
  };

  // The word, zero-terminated; for a word longer than kKeptBytes, its first
  // kKeptBytes bytes only, so check fits() before using it as a whole.
  [[nodiscard]] const char* c_str() const { return kept; }
  [[nodiscard]] std::string_view view() const {
    return {kept, length < kKeptBytes ? length : kKeptBytes};
  }
  // True for a word that is text of at most `maxLength` bytes.
  [[nodiscard]] bool fits(size_t maxLength) const {
    return problem == Problem::kNone && length <= maxLength;
  }

  char kept[kKeptBytes + 1] = {};
  size_t length = 0;
  Problem problem = Problem::kNone;
};

// How many typed bytes of a word are kept for decoding. A word typed longer
// than this can only be too long: even in UTF-8, whose Chinese characters
// take three bytes to GBK's two, it has more than Word::kKeptBytes bytes of
// GBK.
constexpr size_t kTypedBytesKept = 3 * Word::kKeptBytes;
