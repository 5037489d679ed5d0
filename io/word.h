// One word as typed, as readWord() (words.h) gives it and decodeUtf8Word()
// (encoding.h) makes it from UTF-8: its GBK bytes, as far as a field could want
// them, and why it is no text, if it is none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One word as typed, as the GBK bytes that are stored and compared: its first
// bytes, as many as its reader asked to keep, and its whole length. A longer
// word is taken whole but kept only in part, so that it is known to be too
// long without being held anywhere.
struct Word {
  // Why a word is no text that a field may hold: what decoding found
  // (kBadUtf8, kNoGbkForm), or the book's text rule (book/text_rule.h:
  // kBrokenGbk, kControl).
  enum class Problem {
    kNone,
    kBadUtf8,    // typed on a UTF-8 console, and not UTF-8
    kNoGbkForm,  // has a character that GBK cannot hold
    kBrokenGbk,  // a lead byte without its trail, or a byte GBK never has
    kControl,    // holds a control character: ESC, backspace, DEL and such
  };

  // The word, zero-terminated; for a word longer than what was kept, its
  // first bytes only, so check fits() before using it as a whole.
  [[nodiscard]] const char* c_str() const { return kept.c_str(); }
  [[nodiscard]] std::string_view view() const { return kept; }
  // True for a word with no problem of at most `maxLength` bytes.
  [[nodiscard]] bool fits(size_t maxLength) const {
    return problem == Problem::kNone && length <= maxLength;
  }

  std::string kept;
  size_t length = 0;
  Problem problem = Problem::kNone;
};

// How many typed bytes are kept to decode a word whose first `keep` bytes of
// GBK are wanted. A word typed longer can only be longer than `keep`: even in
// UTF-8, whose Chinese characters take three bytes to GBK's two, it has more
// than `keep` bytes of GBK.
constexpr size_t typedBytesKept(size_t keep) { return 3 * keep; }
