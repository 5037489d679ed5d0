#include "io/words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "io/memory_io.h"

namespace {

// Words read from `input` until it ends, and the byte left after the last.
struct Words {
  std::vector<std::string> words;
  std::vector<size_t> lengths;
};

Words readAllWords(std::string_view input) {
  MemoryConsole typed(input);
  auto& [source, sink, console] = typed;
  Words got;
  for (Word word = readWord(console); !console.ended();
       word = readWord(console)) {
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

// A source that converts what is typed itself, as a Windows console's does,
// and marks each word that has no GBK form.
class ConvertingSource final : public Source {
 public:
  explicit ConvertingSource(std::string_view input) : bytes_(input) {}
  Result read(char* data, size_t size) override {
    return bytes_.read(data, size);
  }
  [[nodiscard]] bool marksNoGbkForm() const override { return true; }

 private:
  MemorySource bytes_;
};

TEST(ReadWord, MarkedWordHasNoGbkFormAndUnmarkedIsAsTyped) {
  ConvertingSource converting("ok \xff next");
  MemorySink sink;
  Console console(converting, sink);
  EXPECT_EQ(Word::Problem::kNone, readWord(console).problem);
  Word marked = readWord(console);
  EXPECT_EQ(Word::Problem::kNoGbkForm, marked.problem);
  EXPECT_FALSE(marked.fits(9));
  EXPECT_EQ("next", readWord(console).view());

  // From a source of bytes, 0xFF is a byte that no GBK text has.
  MemoryConsole typed("\xff");
  EXPECT_EQ(Word::Problem::kBrokenGbk, readWord(typed.console).problem);
}

TEST(TextProblem, WellFormedGbkWithNoControlCharacterIsText) {
  using P = Word::Problem;
  struct Case {
    std::string_view gbk;
    P want;
  };
  const Case cases[] = {
      // The ends of the lead and trail ranges, and the bytes below them.
      {"ab", P::kNone},
      {"\x81\x40", P::kNone},
      {"\x81\x7e", P::kNone},
      {"\x81\x80", P::kNone},
      {"\xfe\xfe", P::kNone},
      {"\xfe\x40x", P::kNone},
      {"\x80", P::kNone},  // the euro sign of code page 936
      {"~ !", P::kNone},
      // Broken GBK.
      {"ab\x81", P::kBrokenGbk},    // a lead byte at the word's end
      {"ab\xfe", P::kBrokenGbk},    // the last lead byte, at the end too
      {"\xd5", P::kBrokenGbk},      // one alone
      {"\x81\x39", P::kBrokenGbk},  // a trail byte below 0x40
      {"\x81\x7f", P::kBrokenGbk},  // or 0x7F
      {"\xd5\xff", P::kBrokenGbk},  // or 0xFF
      {"\xd5\x1b", P::kBrokenGbk},  // a control character is no trail
      {"a\xff", P::kBrokenGbk},     // 0xFF is never GBK
      // Control characters.
      {"\x1b[D", P::kControl},  // an arrow key
      {"ab\x08", P::kControl},  // backspace
      {"\x7f", P::kControl},    // DEL
      {"\x01", P::kControl},
      {"x\x1f", P::kControl},
      {"\x0e", P::kControl},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, textProblem(c.gbk, false))
        << testing::PrintToString(c.gbk);
  }
  // From a source that converts what is typed, 0xFF marks a word that GBK
  // cannot hold.
  EXPECT_EQ(P::kNoGbkForm, textProblem("\xff", true));
  EXPECT_EQ(P::kBrokenGbk, textProblem("ab\x81", true));
}

// A word of exactly the widest field's 12 bytes was once stored unjudged:
// a telephone number that turned the listing red.
TEST(ReadWord, JudgesEveryWordAFieldCouldHold) {
  using P = Word::Problem;
  struct Case {
    const char* typed;
    P want;
  };
  const Case cases[] = {
      {"1380\x1b[31m000", P::kControl},    // 12 bytes
      {"13800138000\x81", P::kBrokenGbk},  // 12 bytes
      {"1380\x1b[31m0", P::kControl},      // 10 bytes
      {"a\x7f", P::kControl},              // 2 bytes
      {"1380\x1b[31m0000", P::kNone},      // 13 bytes: too long to judge
  };
  for (const Case& c : cases) {
    MemoryConsole typed(c.typed);
    EXPECT_EQ(c.want, readWord(typed.console).problem) << c.typed;
  }
}

TEST(ReadWord, NulSeparatesWords) {
  Words got = readAllWords(std::string_view("ab\0cd", 5));
  EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), got.words);
}

TEST(ReadWord, LongWordIsTakenWholeAndKeptInPart) {
  std::string longWord(100000, 'x');
  Words got = readAllWords(longWord + " next");
  ASSERT_EQ(2u, got.words.size());
  EXPECT_EQ(std::string(Word::kKeptBytes, 'x'), got.words[0]);
  EXPECT_EQ(100000u, got.lengths[0]);
  EXPECT_EQ("next", got.words[1]);
}

TEST(ReadWord, LeavesTheSeparatorAfterIt) {
  MemoryConsole typed("name\nrest");
  auto& [source, sink, console] = typed;
  readWord(console);
  EXPECT_EQ('\n', console.get());
}

TEST(ReadWord, WordAtEndOfInputIsWhole) {
  MemoryConsole typed("  last");
  auto& [source, sink, console] = typed;
  EXPECT_EQ("last", readWord(console).view());
  EXPECT_FALSE(console.ended());
  EXPECT_EQ(0u, readWord(console).length);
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
      {"6", 6, Console::kEnd},
  };
  for (const Case& c : cases) {
    MemoryConsole typed(c.input);
    Console& console = typed.console;
    EXPECT_EQ(c.want, readNumber(console)) << c.input;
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
