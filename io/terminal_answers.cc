/*
 * Sorts typed bytes one at a time: take() holds back what may be a terminal's answer, isAnswer()
 * judges it at its final byte, and what proves to be no answer goes on whole and in order. Between
 * calls held_ is the state: empty, a lone Esc, or ESC [ and parameters.
 */
#include "io/terminal_answers.h"

#include <algorithm>
#include <utility>

#include "io/key_decoder.h"

namespace {

constexpr char kEscape = '\x1b';

bool isParameter(char c) { return c >= 0x30 && c <= 0x3f; }

bool isNumbers(std::string_view parameters) {
  return std::all_of(parameters.begin(), parameters.end(),
                     [](char c) { return c == ';' || (c >= '0' && c <= '9'); });
}

}  // namespace

void TerminalAnswers::ask(Question question, std::string& screen) {
  asked_.push_back(question);
  screen += "\x1b[6n";
}

void TerminalAnswers::askWho(std::string& screen) {
  if (askedWho_) return;
  askedWho_ = true;
  screen += "\x1b[>c";
}

// The view given is of given_, so it holds only until the next call.
std::string_view TerminalAnswers::take(char byte, Answer& answer) {
  given_.clear();
  if (held_.empty()) {
    if (byte == kEscape) {
      held_ = byte;
    } else {
      given_ = byte;
    }
    return given_;
  }
  if (held_.size() == 1) {
    if (byte == '[') {
      held_ += byte;
      return given_;
    }
    // The Esc held is a key; this byte, another Esc, may start an answer.
    given_ = std::exchange(held_, "");
    if (byte == kEscape) {
      held_ = byte;
    } else {
      given_ += byte;
    }
    return given_;
  }
  // An Esc cuts the sequence held, which goes on as keys: it may start an
  // answer itself.
  if (byte == kEscape) {
    given_ = std::exchange(held_, std::string(1, kEscape));
    return given_;
  }
  // With 24 bytes held, a further digit falls through to isAnswer(), which refuses it as a final
  // byte, and all 25 go on as keys.
  if (isParameter(byte) && held_.size() < kLongestAnswer) {
    held_ += byte;
    return given_;
  }
  if (isAnswer(byte, answer)) {
    held_.clear();
    return given_;
  }
  // Keys after all, for the decoder to make what it makes of them.
  given_ = std::exchange(held_, "");
  given_ += byte;
  return given_;
}

std::string TerminalAnswers::release() { return std::exchange(held_, ""); }

bool TerminalAnswers::isAnswer(char final, Answer& answer) {
  std::string_view parameters(held_);
  // take() comes here only with more than the Esc held, so ESC [ is there to skip.
  parameters.remove_prefix(2);
  if (final == 'c' && !parameters.empty() &&
      (parameters.front() == '>' || parameters.front() == '?')) {
    answer.kind = Answer::Kind::kWho;
    answer.who.assign(parameters);
    return true;
  }
  if (final != 'R' || !isNumbers(parameters) ||
      parameters.find(';') != parameters.rfind(';')) {
    return false;
  }
  size_t row = escapeParameter(parameters, 0, 0);
  size_t column = escapeParameter(parameters, 1, 0);
  if (row == 0 || column == 0) return false;
  heard_ = true;
  // Owed answers were asked for earlier, so they are counted off before asked_; `answer` then
  // stays as it was, and true still keeps the bytes from the keys.
  if (owed_ > 0) {
    --owed_;
  } else if (!asked_.empty()) {
    answer.kind = Answer::Kind::kCursor;
    answer.question = asked_.front();
    // The terminal counts from 1: ESC [ 5 ; 12 R gives row 4, column 11.
    answer.row = row - 1;
    answer.column = column - 1;
    asked_.erase(asked_.begin());
  }
  return true;
}
