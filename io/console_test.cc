/*
 * Binds a Console to memory and checks when bytes cross to the sink and from the source, largely
 * by counting writes and reads. The first tests pin down the buffering, the later ones the end of
 * input and errors: which calls set ended(), which failure is kept, and what still moves
 * afterwards. `sink.text` holds what the console has handed over, which may lag behind what was
 * written to it.
 */
#include "io/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "io/memory_io.h"
#include "io/words.h"

namespace {

TEST(Console, FlushesOutputOnlyWhenItMustWait) {
  MemoryConsole typed("ab", 1);
  auto& [source, sink, console] = typed;
  console.write("prompt: ");
  EXPECT_EQ("", sink.text);  // nothing waits yet
  EXPECT_EQ('a', console.get());
  EXPECT_EQ("prompt: ", sink.text);  // out before the first read
  console.write("more");
  // Input arrives one byte a read here, so this get() finds the buffer empty and its fill()
  // flushes again.
  EXPECT_EQ('b', console.get());
  EXPECT_EQ("prompt: more", sink.text);
  EXPECT_EQ(2, sink.writes);
  EXPECT_EQ(Console::kNoByte, console.get());
  EXPECT_EQ(2, sink.writes);  // nothing new to flush
}

TEST(Console, BufferedInputNeedsNoFlush) {
  MemoryConsole typed("1 2 3\n");
  auto& [source, sink, console] = typed;
  for (int i = 0; i < 3; ++i) {
    console.write("?");
    readWord(console, 12);
  }
  // The first read brought all six bytes, so the next two words came from the buffer and their
  // prompts stayed in out_.
  EXPECT_EQ("?", sink.text);  // only the first prompt waited
  console.flush();
  EXPECT_EQ("???", sink.text);
  EXPECT_EQ(1, source.reads);
}

TEST(Console, OutputLargerThanTheBufferArrivesInOrder) {
  MemorySource source("");
  MemorySink sink;
  std::string expected;
  {
    Console console(source, sink);
    std::string big(Console::kOutputSize + 10, 'b');
    for (std::string_view piece :
         {std::string_view("head"), std::string_view(big),
          std::string_view("tail")}) {
      // 4 + 65546 bytes exceed 65536, so "head" goes out first, and the big text follows whole
      // once "tail" arrives.
      console.write(piece);
      expected += piece;
    }
    for (int i = 0; i < 20000; ++i) {
      console.write("0123456789");
      expected += "0123456789";
    }
  }  // the destructor flushes the rest
  EXPECT_EQ(expected, sink.text);
  // A write whenever the buffer will not take the next text, and the rest at
  // the end: no write per text.
  EXPECT_LE(sink.writes,
            2 * static_cast<int>(expected.size() / Console::kOutputSize) + 1);
}

TEST(Console, EndedIsStickyAndOnlyForAGet) {
  MemoryConsole typed("x");
  auto& [source, sink, console] = typed;
  EXPECT_EQ('x', console.get());
  EXPECT_EQ(Console::kNoByte, console.peek());
  EXPECT_FALSE(console.ended());
  // The peek() above already met the end and set sourceDone_, so fill() fails here without a read;
  // only get() sets ended_.
  EXPECT_EQ(Console::kNoByte, console.get());
  EXPECT_TRUE(console.ended());
  EXPECT_EQ(Console::kNoByte, console.get());
  EXPECT_EQ(2, source.reads);  // an ended source is not asked again
}

TEST(Console, ReadErrorEndsTheDialogueButNotTheOutput) {
  MemoryConsole typed("ab", SIZE_MAX, EIO);
  auto& [source, sink, console] = typed;
  EXPECT_EQ("ab", readWord(console, 12).view());
  EXPECT_TRUE(console.ended());  // the error came where the end would
  ASSERT_TRUE(console.failure());
  EXPECT_EQ(Console::Failure::Stream::kInput, console.failure()->stream);
  EXPECT_EQ(EIO, console.failure()->error);
  console.write("still said");
  console.flush();
  EXPECT_EQ("still said", sink.text);
}

TEST(Console, EndOfInputIsNoFailure) {
  MemoryConsole typed("");
  auto& [source, sink, console] = typed;
  EXPECT_EQ(Console::kNoByte, console.get());
  EXPECT_TRUE(console.ended());
  EXPECT_FALSE(console.failure());
}

TEST(Console, WriteErrorStopsOutputAndInput) {
  MemorySource source("1 2 3");
  MemorySink sink;
  sink.failWith = ENOSPC;
  Console console(source, sink);
  console.write("prompt");
  EXPECT_EQ(Console::kNoByte, console.get());
  EXPECT_TRUE(console.ended());
  EXPECT_EQ(0, source.reads);  // nothing read once output failed
  ASSERT_TRUE(console.failure());
  EXPECT_EQ(Console::Failure::Stream::kOutput, console.failure()->stream);
  EXPECT_EQ(ENOSPC, console.failure()->error);
  // With the sink able to write again, only the failure the console recorded can hold the text
  // back.
  sink.failWith = 0;
  console.write("never");
  console.flush();
  EXPECT_EQ(1, sink.writes);  // nothing written after the error
  EXPECT_EQ("", sink.text);
}

TEST(Console, FirstErrorIsKept) {
  MemoryConsole typed("", SIZE_MAX, EIO);
  auto& [source, sink, console] = typed;
  console.get();
  sink.failWith = EPIPE;
  console.write("x");
  // The earlier failure is the input's, so this write is still tried; its EPIPE finds failure_
  // already set and is not stored.
  console.flush();
  ASSERT_TRUE(console.failure());
  EXPECT_EQ(EIO, console.failure()->error);
}

}  // namespace
