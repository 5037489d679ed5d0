// The line editor's questions to the terminal, and the terminal's answers,
// in front of the key decoder: the bytes typed come in, an answer is taken
// out of them for the question it answers, in the order asked, and only the
// keys go on. The bytes of an answer never reach the decoder, so a key that
// waits for the byte after it (Ctrl+X, Esc) never takes one of them for it.
//
// The questions: where the cursor is (CSI 6n), answered ESC [ row ; column
// R, each awaited; and who the terminal is (CSI > c), answered
// ESC [ > kind ; version ; 0 c (or a primary ESC [ ? ... c), or not at all,
// awaited by none: asked before a question where the cursor is, its answer
// comes before that one's, if at all. An answer given up on (giveUp()) is owed:
// one that comes later is dropped, never taken for a later question's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TerminalAnswers {
 public:
  // What an answer to where the cursor is will tell the editor.
  enum class Question { kBeforeSample, kAfterSample, kAfterResize };

  struct Answer {
    enum class Kind { kNone, kCursor, kWho };
    Kind kind = Kind::kNone;
    Question question = Question::kAfterResize;  // kCursor: the one answered
    size_t row = 0;  // kCursor: where the cursor is, from 0
    size_t column = 0;
    std::string who;  // kWho: the answer's parameters, ">41;379;0"
  };

  // The longest answer held before its bytes are taken for keys: ESC [, a
  // row and a column of five digits each and their semicolon, or who the
  // terminal is, with a little to spare.
  static constexpr size_t kLongestAnswer = 24;

  // Asks where the cursor is, adding the question to `screen`.
  void ask(Question question, std::string& screen);
  // Asks who the terminal is, the first time only: nothing waits for the
  // answer.
  void askWho(std::string& screen);

  // Whether an answer to where the cursor is is awaited.
  [[nodiscard]] bool awaiting() const { return !asked_.empty(); }
  // Gives up on the answers awaited: they are owed, and dropped if they
  // still come.
  void giveUp() {
    owed_ += asked_.size();
    asked_.clear();
  }
  // Whether answers to where the cursor is have yet to come from a
  // terminal that has answered one before, and so will: a terminal given
  // back with one on its way would show it as typed, and the shell read it.
  // One that never answered owes nothing.
  [[nodiscard]] bool owing() const {
    return heard_ && (owed_ > 0 || !asked_.empty());
  }

  // Takes one byte typed; gives the bytes that go on as keys: none while
  // they may be an answer's start, those held with it where they turn out
  // to be keys. Sets `answer` where the byte ended one that someone awaits
  // (an owed one, or one no question asked for, is dropped).
  std::string_view take(char byte, Answer& answer);
  // Whether bytes that may begin an answer are held: an Esc, as yet.
  [[nodiscard]] bool holding() const { return !held_.empty(); }
  // No byte came for a while: what is held goes on as keys.
  std::string release();

 private:
  // The held bytes, ended by `final`, are an answer: sets `answer`.
  [[nodiscard]] bool isAnswer(char final, Answer& answer);

  std::vector<Question> asked_;
  size_t owed_ = 0;
  bool heard_ = false;     // an answer to where the cursor is ever came
  bool askedWho_ = false;  // CSI > c
  std::string held_;       // ESC, or ESC [ and parameters so far
  std::string given_;      // what take() gives
};
