// One of the program's own texts, the same for the whole run: its GBK bytes,
// which it stands for wherever bytes are wanted, and the form the console
// shows them in, made from them the first time it is wanted and kept. A
// console writes a text in that form (console.h), where any other bytes it
// is given are converted each time.
#pragma once

#include <cstddef>
#include <string_view>

class Text {
 public:
  // A literal's bytes, all but the zero that ends it. Taken as an array, the
  // text is made when the program is compiled: through std::string_view's
  // constructor that measures it, gcc 12 makes each at every start instead.
  template <size_t N>
  constexpr explicit Text(const char (&gbk)[N]) : gbk_(gbk, N - 1) {}
  // Bytes that last as long as the text, kept for the run.
  constexpr explicit Text(std::string_view gbk) : gbk_(gbk) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() = default;

  // NOLINTNEXTLINE(google-explicit-constructor): a text is its bytes.
  constexpr operator std::string_view() const { return gbk_; }

  // The bytes as a UTF-8 console shows them (encoding.h's shownForm()),
  // converted the first time and then kept for the rest of the run.
  [[nodiscard]] std::string_view shown() const;

 private:
  std::string_view gbk_;
  mutable std::string_view shown_;  // no data() yet: not converted yet
};
