/*
 * Checks how typed bytes become words and whole numbers, using a console fed from memory. The word
 * tests mostly go through one helper that reads until the console has ended and gathers what was
 * kept of each word with its full length. The number tests run a table, checking for each input
 * the result, that the console has not ended, and the byte left unread.
 */
#include "io/words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "io/memory_io.h"

namespace {

// How much of a word these tests ask to keep: any number does, the book's
// being its widest field's text.
constexpr size_t kKeep = 12;

// Words read from `input` until it ends, and the byte left after the last.
struct Words {
  std::vector<std::string> words;
  std::vector<size_t> lengths;
};

Words readAllWords(std::string_view input) {
  MemoryConsole typed(input);
  auto& [source, sink, console] = typed;
  Words got;
  // Reading the last word only peeks at the end of input, so ended() turns true one read later, on
  // an empty Word that is not gathered.
  for (Word word = readWord(console, kKeep); !console.ended();
       word = readWord(console, kKeep)) {
    // view() points into `word`, which the next read replaces, so the text is copied here.
    got.words.emplace_back(word.view());
    got.lengths.push_back(word.length);
  }
  return got;
}

TEST(ReadWord, SplitsOnEverySeparator) {
  Words got = readAllWords(
      " \t\r\nwang\v\fli\r\n\r\nzhang zhao"
      "\n\xd5\xc5\xc8\xfd");
  EXPECT_EQ((std::vector<std::string>{"wang", "li", "zhang", "zhao",
                                      "\xd5\xc5\xc8\xfd"}),
            got.words);
}

TEST(ReadWord, NulSeparatesWords) {
  // The length is given because a plain literal would stop at the NUL.
  Words got = readAllWords(std::string_view("ab\0cd", 5));
  EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), got.words);
}

TEST(ReadWord, LongWordIsTakenWholeAndKeptInPart) {
  // Only the first 36 bytes (3 * 12) are gathered and 12 of them kept, while the length goes on
  // counting to 100000.
  std::string longWord(100000, 'x');
  Words got = readAllWords(longWord + " next");
  ASSERT_EQ(2u, got.words.size());
  EXPECT_EQ(std::string(kKeep, 'x'), got.words[0]);
  EXPECT_EQ(100000u, got.lengths[0]);
  EXPECT_EQ("next", got.words[1]);
}

TEST(ReadWord, LeavesTheSeparatorAfterIt) {
  MemoryConsole typed("name\nrest");
  auto& [source, sink, console] = typed;
  readWord(console, kKeep);
  // A skipLine() after a word relies on this: with the line feed already taken, it would discard
  // the next line.
  EXPECT_EQ('\n', console.get());
}

TEST(ReadWord, WordAtEndOfInputIsWhole) {
  MemoryConsole typed("  last");
  auto& [source, sink, console] = typed;
  EXPECT_EQ("last", readWord(console, kKeep).view());
  EXPECT_FALSE(console.ended());
  EXPECT_EQ(0u, readWord(console, kKeep).length);
  EXPECT_TRUE(console.ended());
}

TEST(ReadWord, OnlySeparatorsIsEndOfInput) {
  EXPECT_TRUE(readAllWords(" \r\n\t ").words.empty());
  EXPECT_TRUE(readAllWords("").words.empty());
}

TEST(ReadNumber, Cases) {
  struct Case {
    const char* input;
    std::optional<int> want;
    int next;  // the byte left unread after the number
  };
  // Digits stop being added once the value reaches INT_MAX + 2, 2147483649, but are still taken.
  // That bound lets -2147483648 through and still refuses -2147483649.
  const Case cases[] = {
      {"5\n", 5, '\n'},
      {"  \r\n 42 x", 42, ' '},
      {"-1\n", -1, '\n'},
      {"+7\n", 7, '\n'},
      {"0007\n", 7, '\n'},
      {"12abc\n", 12, 'a'},
      {"2147483647\n", INT_MAX, '\n'},
      {"-2147483648\n", INT_MIN, '\n'},
      {"2147483648\n", std::nullopt, '\n'},
      {"-2147483649\n", std::nullopt, '\n'},
      {"21474836470\n", std::nullopt, '\n'},  // past INT_MAX, with more digits
      // Too big, yet what follows the digits stays, as after any number.
      {"99999999999999999999x9 y", std::nullopt, 'x'},
      {"99999999999abc\n", std::nullopt, 'a'},
      {"-99999999999-\n", std::nullopt, '-'},
      {"abc def", std::nullopt, ' '},
      {"-\n", std::nullopt, '\n'},
      {"+x1\n", std::nullopt, '\n'},
      {"--5\n", std::nullopt, '\n'},
      {"\xd2\xbb\n", std::nullopt, '\n'},
      {"6", 6, Console::kNoByte},
  };
  for (const Case& c : cases) {
    MemoryConsole typed(c.input);
    Console& console = typed.console;
    EXPECT_EQ(c.want, readNumber(console)) << c.input;
    // A refused number and the end of input both give nullopt; only ended() tells them apart.
    EXPECT_FALSE(console.ended()) << c.input;
    EXPECT_EQ(c.next, console.peek()) << c.input;
  }
}

TEST(ReadNumber, EndOfInputBeforeAnything) {
  MemoryConsole typed(" \n ");
  auto& [source, sink, console] = typed;
  EXPECT_EQ(std::nullopt, readNumber(console));
  EXPECT_TRUE(console.ended());
}

}  // namespace
