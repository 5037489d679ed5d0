#include "io/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineText, TheRingKeepsItsLastSixteenTexts) {
  LineText line(Charset::kUtf8);
  // Seventeen removals, none joined: the first is dropped.
  for (size_t i = 0; i <= LineText::kRingTexts; ++i) {
    line.insert(std::to_string(i), true);
    line.kill(0, line.cursor(), false);
  }
  ASSERT_TRUE(line.yank());
  EXPECT_EQ("16", line.text());
  for (size_t i = 1; i < LineText::kRingTexts; ++i) line.yankPop();
  EXPECT_EQ("1", line.text());
  EXPECT_EQ(1u, line.cursor());
  // Round from the oldest to the last.
  line.yankPop();
  EXPECT_EQ("16", line.text());
  EXPECT_EQ(2u, line.cursor());
}

TEST(LineText, KillsJoinInTheOrderOfTheLine) {
  // Back: "ef", then "cd " before it.
  LineText back(Charset::kUtf8);
  back.insert("ab cd ef", true);
  back.kill(back.wordStartBefore(back.cursor()), back.cursor(), false);
  back.kill(back.wordStartBefore(back.cursor()), back.cursor(), true);
  EXPECT_EQ("ab ", back.text());
  back.yank();
  EXPECT_EQ("ab cd ef", back.text());
  // Forward: "ab", then " cd" after it.
  LineText forward(Charset::kUtf8);
  forward.insert("ab cd ef", true);
  forward.moveTo(0);
  forward.kill(0, forward.wordEndAfter(0), false);
  forward.kill(0, forward.wordEndAfter(0), true);
  EXPECT_EQ(" ef", forward.text());
  forward.yank();
  EXPECT_EQ("ab cd ef", forward.text());
  // Not joined: a text of its own.
  LineText apart(Charset::kUtf8);
  apart.insert("ab cd", true);
  apart.kill(3, 5, false);
  apart.kill(0, 3, false);
  apart.yank();
  EXPECT_EQ("ab ", apart.text());
  apart.yankPop();
  EXPECT_EQ("cd", apart.text());
}

TEST(LineText, UndoTakesBackARunOfTypingAsOneStep) {
  LineText line(Charset::kGbk);
  line.insert("a", true);
  line.insert("b", false);
  line.insert("c", false);
  line.insert("d", true);
  ASSERT_TRUE(line.undo());
  EXPECT_EQ("abc", line.text());
  ASSERT_TRUE(line.undo());
  EXPECT_EQ("", line.text());
  EXPECT_FALSE(line.undo());
  // A line set anew has nothing to take back.
  line.insert("x", true);
  line.set("other", 5);
  EXPECT_FALSE(line.undo());
  EXPECT_EQ("other", line.text());
}

TEST(LineText, UndoKeepsTheNewestSteps) {
  // One step more than undo keeps: the oldest goes.
  LineText line(Charset::kUtf8);
  for (size_t i = 0; i <= LineText::kUndoSteps; ++i) {
    line.insert(std::to_string(i % 10), true);
  }
  ASSERT_TRUE(line.undo());
  EXPECT_EQ(LineText::kUndoSteps, line.text().size());
  for (size_t i = 1; i < LineText::kUndoSteps; ++i) ASSERT_TRUE(line.undo());
  EXPECT_EQ("0", line.text());
  EXPECT_FALSE(line.undo());
}

TEST(LineText, EditsThatWouldPassTheLongestAreNotMade) {
  LineText line(Charset::kUtf8);
  ASSERT_TRUE(line.insert(std::string(LineText::kLongest, 'a'), true));
  EXPECT_FALSE(line.insert("b", false));
  line.kill(0, 1, false);
  EXPECT_TRUE(line.yank());
  EXPECT_FALSE(line.yank());
  EXPECT_EQ(LineText::kLongest, line.text().size());
}

TEST(LineText, GbkBoundsWhereATrailByteIsAnAsciiLetter) {
  // ― (A8 44) is punctuation whose trail byte is 'D'; 丄 (81 41) a letter
  // whose trail byte is 'A'. Read from the start, never backwards.
  LineText line(Charset::kGbk);
  line.insert(
      "ab\xa8\x44"
      "cd \x81\x41\x81\x41",
      true);
  EXPECT_EQ(2u, line.wordEndAfter(0));
  EXPECT_EQ(4u, line.wordStartBefore(6));
  EXPECT_EQ(7u, line.wordStartBefore(line.text().size()));
  EXPECT_EQ(9u, line.before(line.text().size()));
  EXPECT_EQ(4u, line.after(2));
  line.moveTo(4);
  ASSERT_TRUE(line.transpose());
  EXPECT_EQ(
      "abc\xa8\x44"
      "d \x81\x41\x81\x41",
      line.text());
}

TEST(LineText, MarksThatCombineGoWithTheirCharacter) {
  LineText line(Charset::kUtf8);
  line.insert("ae\xcc\x81\xcc\x81x", true);
  EXPECT_EQ(6u, line.after(1));
  EXPECT_EQ(1u, line.before(6));
  EXPECT_EQ(7u, line.text().size());
}

}  // namespace
