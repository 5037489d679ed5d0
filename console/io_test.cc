/*
 * Runs readWord(), readNumber() and Console's buffering, end and error handling against sources
 * and sinks held in memory. Some word tests go through readAllWords(), which reads until the
 * console is ended; the others drive a Console by hand, to see the byte left unread, ended(),
 * failure() or the count of reads and writes. In each test the source and sink are declared before
 * the console, whose destructor still flushes to the sink. Output shows in sink.text only after a
 * flush, so the order of writes, reads and checks matters.
 */
#include "console/io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "console/memory_io.h"

namespace {

// Words read from `input` until it ends, and the byte left after the last.
struct Words {
  std::vector<std::string> words;
  // Runs parallel to `words`: the length as counted, which exceeds the kept text's size once a
  // word is longer than Word::kKept.
  std::vector<size_t> lengths;
};

Words readAllWords(std::string_view input) {
  MemorySource source(input);
  MemorySink sink;
  Console console(source, sink);
  Words got;
  // ended() is asked after each read and before storing, so the empty Word that readWord() gives
  // at the end is not collected. A word that touches the end of input is, since its end was only
  // peeked at.
  for (Word word = readWord(console); !console.ended();
       word = readWord(console)) {
    got.words.emplace_back(word.view());
    got.lengths.push_back(word.length);
  }
  return got;
}

// Runs of separators, such as the four bytes of "\r\n\r\n", must give no empty words between them.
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
  // The bytes pass through unchanged, so this answer alone decides whether 0xFF is a mark or a
  // typed byte.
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
  EXPECT_EQ(Word::Problem::kNotGbk, marked.problem);
  // One byte would be short enough for 9; fits() refuses it because of its problem, not its
  // length.
  EXPECT_FALSE(marked.fits(9));
  EXPECT_EQ("next", readWord(console).view());

  // From a source of bytes, 0xFF is a byte typed like any other.
  Words asTyped = readAllWords("\xff");
  EXPECT_EQ((std::vector<std::string>{"\xff"}), asTyped.words);
}

TEST(ReadWord, NulSeparatesWords) {
  // The length is given because a string_view made from the bare literal would stop at the NUL and
  // hold just "ab".
  Words got = readAllWords(std::string_view("ab\0cd", 5));
  EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), got.words);
}

TEST(ReadWord, LongWordIsTakenWholeAndKeptInPart) {
  // Far longer than one input read of 16 KiB, so the count must carry on across refills.
  std::string longWord(100000, 'x');
  Words got = readAllWords(longWord + " next");
  ASSERT_EQ(2u, got.words.size());
  EXPECT_EQ(std::string(Word::kKept, 'x'), got.words[0]);
  EXPECT_EQ(100000u, got.lengths[0]);
  EXPECT_EQ("next", got.words[1]);
}

TEST(ReadWord, LeavesTheSeparatorAfterIt) {
  MemorySource source("name\nrest");
  MemorySink sink;
  Console console(source, sink);
  readWord(console);
  EXPECT_EQ('\n', console.get());
}

TEST(ReadWord, WordAtEndOfInputIsWhole) {
  MemorySource source("  last");
  MemorySink sink;
  Console console(source, sink);
  EXPECT_EQ("last", readWord(console).view());
  // The word's end was found by peek(), which does not end the console; the next readWord() needs
  // a byte, and that does.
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
  // The limits turn on the last digit. Digits gather as a negative number: at -214748364 an 8
  // still fits and gives INT_MIN, a 9 does not. Without a minus sign INT_MIN cannot be negated, so
  // 2147483648 is refused too. A number stops at the first non-digit, leaving 'a' of "12abc",
  // while a refused word is taken up to its separator.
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
      {"99999999999999999999x9 y", std::nullopt, ' '},
      {"abc def", std::nullopt, ' '},
      {"-\n", std::nullopt, '\n'},
      {"+x1\n", std::nullopt, '\n'},
      {"--5\n", std::nullopt, '\n'},
      {"\xd2\xbb\n", std::nullopt, '\n'},
      {"6", 6, Console::kEnd},
  };
  for (const Case& c : cases) {
    MemorySource source(c.input);
    MemorySink sink;
    Console console(source, sink);
    EXPECT_EQ(c.want, readNumber(console)) << c.input;
    // A refused number leaves the console running, which tells it from the end of input, where
    // nullopt comes with ended().
    EXPECT_FALSE(console.ended()) << c.input;
    EXPECT_EQ(c.next, console.peek()) << c.input;
  }
}

TEST(ReadNumber, EndOfInputBeforeAnything) {
  MemorySource source(" \n ");
  MemorySink sink;
  Console console(source, sink);
  EXPECT_EQ(std::nullopt, readNumber(console));
  EXPECT_TRUE(console.ended());
}

TEST(Console, FlushesOutputOnlyWhenItMustWait) {
  // One byte for each read, so the second get() has to refill, and so flush, again.
  MemorySource source("ab", 1);
  MemorySink sink;
  Console console(source, sink);
  console.write("prompt: ");
  EXPECT_EQ("", sink.text);  // nothing waits yet
  EXPECT_EQ('a', console.get());
  EXPECT_EQ("prompt: ", sink.text);  // out before the first read
  console.write("more");
  EXPECT_EQ('b', console.get());
  EXPECT_EQ("prompt: more", sink.text);
  EXPECT_EQ(2, sink.writes);
  EXPECT_EQ(Console::kEnd, console.get());
  EXPECT_EQ(2, sink.writes);  // nothing new to flush
}

TEST(Console, BufferedInputNeedsNoFlush) {
  MemorySource source("1 2 3\n");
  MemorySink sink;
  Console console(source, sink);
  for (int i = 0; i < 3; ++i) {
    console.write("?");
    readWord(console);
  }
  EXPECT_EQ("?", sink.text);  // only the first prompt waited
  console.flush();
  EXPECT_EQ("???", sink.text);
  // The final newline is already in the buffer, so finding the end of "3" needs no second read.
  EXPECT_EQ(1, source.reads);
}

TEST(Console, OutputLargerThanTheBufferArrivesInOrder) {
  MemorySource source("");
  MemorySink sink;
  std::string expected;
  {
    Console console(source, sink);
    // Ten bytes more than the buffer holds, so this piece cannot fit even when the buffer is
    // empty.
    std::string big(Console::kOutputSize + 10, 'b');
    for (std::string_view piece :
         {std::string_view("head"), std::string_view(big),
          std::string_view("tail")}) {
      console.write(piece);
      expected += piece;
    }
    for (int i = 0; i < 20000; ++i) {
      console.write("0123456789");
      expected += "0123456789";
    }
  }  // the destructor flushes the rest
  // The pieces make 265554 bytes, four whole buffers and a rest, so the limit below is 9 writes
  // for 20003 calls.
  EXPECT_EQ(expected, sink.text);
  // A write whenever the buffer will not take the next text, and the rest at
  // the end: no write per text.
  EXPECT_LE(sink.writes,
            2 * static_cast<int>(expected.size() / Console::kOutputSize) + 1);
}

TEST(Console, EndedIsStickyAndOnlyForAGet) {
  MemorySource source("x");
  MemorySink sink;
  Console console(source, sink);
  EXPECT_EQ('x', console.get());
  EXPECT_EQ(Console::kEnd, console.peek());
  EXPECT_FALSE(console.ended());
  EXPECT_EQ(Console::kEnd, console.get());
  EXPECT_TRUE(console.ended());
  EXPECT_EQ(Console::kEnd, console.get());
  // One read gave "x" and one found the end; the calls after that were answered without the
  // source.
  EXPECT_EQ(2, source.reads);  // an ended source is not asked again
}

TEST(Console, ReadErrorEndsTheDialogueButNotTheOutput) {
  MemorySource source("ab", SIZE_MAX, EIO);
  MemorySink sink;
  Console console(source, sink);
  // The error is met while peeking past "b", yet the word already gathered is still returned.
  EXPECT_EQ("ab", readWord(console).view());
  EXPECT_TRUE(console.ended());  // the error came where the end would
  ASSERT_TRUE(console.failure());
  EXPECT_EQ(Console::Failure::Stream::kInput, console.failure()->stream);
  EXPECT_EQ(EIO, console.failure()->error);
  console.write("still said");
  console.flush();
  EXPECT_EQ("still said", sink.text);
}

TEST(Console, EndOfInputIsNoFailure) {
  MemorySource source("");
  MemorySink sink;
  Console console(source, sink);
  EXPECT_EQ(Console::kEnd, console.get());
  EXPECT_TRUE(console.ended());
  EXPECT_FALSE(console.failure());
}

TEST(Console, WriteErrorStopsOutputAndInput) {
  MemorySource source("1 2 3");
  MemorySink sink;
  sink.failWith = ENOSPC;
  Console console(source, sink);
  console.write("prompt");
  // get() flushes the prompt before it reads, and the failed flush stops it there.
  EXPECT_EQ(Console::kEnd, console.get());
  EXPECT_TRUE(console.ended());
  EXPECT_EQ(0, source.reads);  // nothing read once output failed
  ASSERT_TRUE(console.failure());
  EXPECT_EQ(Console::Failure::Stream::kOutput, console.failure()->stream);
  EXPECT_EQ(ENOSPC, console.failure()->error);
  // The sink works again from here, so the empty text below shows that the console itself drops
  // the output.
  sink.failWith = 0;
  console.write("never");
  console.flush();
  EXPECT_EQ(1, sink.writes);  // nothing written after the error
  EXPECT_EQ("", sink.text);
}

TEST(Console, FirstErrorIsKept) {
  MemorySource source("", SIZE_MAX, EIO);
  MemorySink sink;
  Console console(source, sink);
  // The read error comes first; the write error that follows must not replace it.
  console.get();
  sink.failWith = EPIPE;
  console.write("x");
  console.flush();
  ASSERT_TRUE(console.failure());
  EXPECT_EQ(EIO, console.failure()->error);
}

}  // namespace
