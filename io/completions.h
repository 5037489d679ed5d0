// What Tab completes a word from, as the program's front hands it to the
// console for one line (Console::completeNextLineFrom()); the line editor
// (line_editor.h) completes from it and knows nothing of what it holds.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Completions {
 public:
  Completions() = default;
  Completions(const Completions&) = delete;
  Completions& operator=(const Completions&) = delete;
  virtual ~Completions() = default;

  // Every word a word may be completed to, in the order to list them: in
  // GBK as handed to the console, in the console's encoding as handed to
  // the line editor.
  [[nodiscard]] virtual std::vector<std::string> words() const = 0;
};

// Words given as a list.
class WordList final : public Completions {
 public:
  explicit WordList(std::vector<std::string> words)
      : words_(std::move(words)) {}
  [[nodiscard]] std::vector<std::string> words() const override {
    return words_;
  }

 private:
  std::vector<std::string> words_;
};
