// What Tab completes a word from, for one line. The front hands the console
// GbkCompletions, the book's words as it stores them
// (Console::completeNextLineFrom()); the console hands the line editor
// (line_editor.h) ConsoleCompletions, the same words in the console's
// encoding, as they are shown and typed. The editor asks for them only when
// Tab is pressed, and knows nothing of what they are.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/charset.h"

// Words in GBK.
class GbkCompletions {
 public:
  GbkCompletions() = default;
  GbkCompletions(const GbkCompletions&) = delete;
  GbkCompletions& operator=(const GbkCompletions&) = delete;
  virtual ~GbkCompletions() = default;

  // Every word a word may be completed to, in the order to list them.
  [[nodiscard]] virtual std::vector<std::string> words() const = 0;
};

// Words in the console's encoding.
class ConsoleCompletions {
 public:
  ConsoleCompletions() = default;
  ConsoleCompletions(const ConsoleCompletions&) = delete;
  ConsoleCompletions& operator=(const ConsoleCompletions&) = delete;
  virtual ~ConsoleCompletions() = default;

  // Every word a word may be completed to, in the order to list them.
  [[nodiscard]] virtual std::vector<std::string> words() const = 0;
};

// Words in the console's encoding, given as a list.
class ConsoleWordList final : public ConsoleCompletions {
 public:
  explicit ConsoleWordList(std::vector<std::string> words)
      : words_(std::move(words)) {}
  [[nodiscard]] std::vector<std::string> words() const override {
    return words_;
  }

 private:
  std::vector<std::string> words_;
};

// What Tab makes of `typed`, the word before the cursor, in `charset`: the
// words that start with it, each once, in the order given, and the longest
// start they all share, in whole characters.
struct Matches {
  std::vector<std::string> words;
  std::string common;
};
Matches matchesOf(Charset charset, std::vector<std::string> words,
                  std::string_view typed);
