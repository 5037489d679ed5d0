#include "io/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Question = TerminalAnswers::Question;
using Kind = TerminalAnswers::Answer::Kind;

// The keys that `bytes` give, and the answers, as "row,column" for a
// question's answer and "who:..." for who the terminal is; `asked` the
// questions awaited, `owed` those given up on first.
struct Heard {
  std::string keys;
  std::vector<std::string> answers;
};

Heard hear(const std::string& bytes, size_t asked, size_t owed = 0) {
  TerminalAnswers answers;
  std::string screen;
  for (size_t i = 0; i < owed; ++i) answers.ask(Question::kAfterResize, screen);
  answers.giveUp();
  for (size_t i = 0; i < asked; ++i)
    answers.ask(Question::kAfterResize, screen);
  Heard heard;
  for (char byte : bytes) {
    TerminalAnswers::Answer answer;
    heard.keys += answers.take(byte, answer);
    if (answer.kind == Kind::kCursor) {
      heard.answers.push_back(std::to_string(answer.row) + "," +
                              std::to_string(answer.column));
    } else if (answer.kind == Kind::kWho) {
      heard.answers.push_back("who:" + answer.who);
    }
  }
  heard.keys += answers.release();
  return heard;
}

TEST(TerminalAnswers, AnswersAreTakenOutAndOnlyKeysGoOn) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t asked;
    size_t owed;
    std::string keys;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {"keys alone", "ab\x18\x15", 0, 0, "ab\x18\x15", {}},
      {"an answer among keys", "a\x1b[12;5Rb", 1, 0, "ab", {"11,4"}},
      {"after Ctrl+X, before its second key",
       "\x18\x1b[1;9R\x15",
       1,
       0,
       "\x18\x15",
       {"0,8"}},
      {"after an Esc, which stays a key",
       "\x1b\x1b[1;9Rb",
       1,
       0,
       "\x1b"
       "b",
       {"0,8"}},
      {"two, in the order asked",
       "\x1b[1;2R\x1b[3;4R",
       2,
       0,
       "",
       {"0,1", "2,3"}},
      {"an owed one dropped, the next taken",
       "\x1b[1;2R\x1b[3;4R",
       1,
       1,
       "",
       {"2,3"}},
      {"one no question asked for, dropped", "x\x1b[1;2Ry", 0, 0, "xy", {}},
      {"who the terminal is, awaited or not",
       "\x1b[>41;379;0c\x1b[?6c",
       0,
       0,
       "",
       {"who:>41;379;0", "who:?6"}},
      {"arrows and Home are keys",
       "\x1b[D\x1b[1;5C\x1bOH",
       1,
       0,
       "\x1b[D\x1b[1;5C\x1bOH",
       {}},
      {"F3 and Ctrl+F3's own, not an answer",
       "\x1b[5R\x1b[0;5R",
       1,
       0,
       "\x1b[5R\x1b[0;5R",
       {}},
      {"an overlong sequence goes on as keys",
       "\x1b[" + std::string(30, '1') + "C",
       1,
       0,
       "\x1b[" + std::string(30, '1') + "C",
       {}},
      {"an Esc held to the end goes on", "a\x1b", 0, 0, "a\x1b", {}},
      // Keys cut short by the answer: a slow link parting an arrow's bytes.
      {"a sequence typed, cut by an answer",
       "\x1b[2\x1b[4;7R",
       1,
       0,
       "\x1b[2",
       {"3,6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard heard = hear(c.bytes, c.asked, c.owed);
    EXPECT_EQ(c.keys, heard.keys);
    EXPECT_EQ(c.answers, heard.answers);
  }
}

TEST(TerminalAnswers, HoldsOnlyWhatMayBeAnAnswer) {
  TerminalAnswers answers;
  TerminalAnswers::Answer answer;
  EXPECT_EQ("", answers.take('\x1b', answer));
  EXPECT_TRUE(answers.holding());
  EXPECT_EQ("", answers.take('[', answer));
  for (size_t i = 2; i < TerminalAnswers::kLongestAnswer; ++i) {
    EXPECT_EQ("", answers.take('1', answer));
  }
  // One byte past the longest answer: all of it goes on as keys.
  EXPECT_EQ(TerminalAnswers::kLongestAnswer + 1,
            answers.take('1', answer).size());
  EXPECT_FALSE(answers.holding());
}

// What a terminal given back would still be sent: answers owed by one that
// has answered before; none by one that never has, which would only hold
// the end up.
TEST(TerminalAnswers, OwesWhatAnAnsweringTerminalHasYetToSend) {
  TerminalAnswers answers;
  std::string screen;
  TerminalAnswers::Answer answer;
  answers.ask(Question::kBeforeSample, screen);
  answers.giveUp();
  EXPECT_FALSE(answers.owing()) << "no answer has ever come";
  for (char byte : std::string("\x1b[>41;379;0c")) answers.take(byte, answer);
  EXPECT_FALSE(answers.owing()) << "who it is tells not that it answers 6n";
  answer = {};
  for (char byte : std::string("\x1b[3;4R")) answers.take(byte, answer);
  EXPECT_EQ(answer.kind, Kind::kNone) << "an owed answer is dropped";
  EXPECT_FALSE(answers.owing());
  answers.ask(Question::kAfterResize, screen);
  EXPECT_TRUE(answers.owing()) << "awaited";
  answers.giveUp();
  EXPECT_TRUE(answers.owing()) << "given up on, still on its way";
  for (char byte : std::string("x\x1b[5;6R")) answers.take(byte, answer);
  EXPECT_FALSE(answers.owing());
}

}  // namespace
