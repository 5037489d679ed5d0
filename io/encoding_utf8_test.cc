// The UTF-8 console: words converted to GBK as they are read, refused when
// they have no GBK form, and GBK output converted to UTF-8. How the commands
// answer a refused word is book/commands_utf8_test.cc.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/encoding.h"
#include "io/memory_io.h"
#include "io/words.h"

namespace {

// As much as the book keeps of a word: its widest field's text.
constexpr size_t kKeep = 12;

struct Decoded {
  std::string gbk;
  size_t length;
  Word::Problem problem;
};

Decoded decode(std::string_view typed) {
  MemorySource source(typed);
  MemorySink sink;
  Console console(source, sink);
  Word word = readWord(console, kKeep);
  EXPECT_FALSE(console.ended()) << typed;
  return {std::string(word.view()), word.length, word.problem};
}

TEST(DecodeWord, StoresTheGbkFormAndRefusesWhatHasNone) {
  using P = Word::Problem;
  struct Case {
    const char* label;
    std::string typed;
    std::string gbk;
    size_t length;
    Word::Problem problem;
  };
  const Case cases[] = {
      {"ascii", "wang", "wang", 4, P::kNone},
      {"four characters and a letter", "张三李四x",
       "\xd5\xc5\xc8\xfd\xc0\xee\xcb\xc4x", 9, P::kNone},
      {"five characters are ten bytes", "张三李四王",
       "\xd5\xc5\xc8\xfd\xc0\xee\xcb\xc4\xcd\xf5", 10, P::kNone},
      // Characters of names that GBK has and GB2312 lacks: 喆 leads with a
      // byte from 0x81 to 0xA0; 镕, 玥, 赟 and 珺 trail with one below 0xA1.
      {"beyond GB2312, low lead byte", "张喆", "\xd5\xc5\x86\xb4", 4, P::kNone},
      {"beyond GB2312, low trail byte", "镕玥赟珺",
       "\xe9\x46\xab\x68\xda\x53\xac\x42", 8, P::kNone},
      {"full-width punctuation", "！", "\xa3\xa1", 2, P::kNone},
      {"six characters", "一二三四五六",
       "\xd2\xbb\xb6\xfe\xc8\xfd\xcb\xc4\xce\xe5\xc1\xf9", 12, P::kNone},
      {"a stray byte", "ab\xff", "", 0, P::kBadUtf8},
      {"a cut character", "\xe5\xbc", "", 0, P::kBadUtf8},
      {"an overlong slash", "\xc0\xaf", "", 0, P::kBadUtf8},
      {"GBK bytes", "\xd5\xc5\xc8\xfd", "", 0, P::kBadUtf8},
      {"an emoji", "ok\xf0\x9f\x98\x80", "", 0, P::kNoGbkForm},
      {"Korean", "\xed\x95\x9c", "", 0, P::kNoGbkForm},
      // The C library drops these without an error.
      {"a tag character after letters", "ab\xf3\xa0\x80\x81", "", 0,
       P::kNoGbkForm},
      {"tag characters only", "\xf3\xa0\x81\xa1\xf3\xa0\x81\xbf", "", 0,
       P::kNoGbkForm},
      {"too long to decode", std::string(40, 'x'), "", 40, P::kNone},
  };
  for (const Case& c : cases) {
    Decoded got = decode(c.typed);
    EXPECT_EQ(c.problem, got.problem) << c.label;
    EXPECT_EQ(c.length, got.length) << c.label;
    if (c.length <= kKeep) {
      EXPECT_EQ(c.gbk, got.gbk) << c.label;
    }
  }
}

TEST(DecodeWord, RefusalsFollowOneAnother) {
  // A failed conversion leaves nothing behind for the next word.
  MemorySource source("\xe5\xbc \xf0\x9f\x98\x80 \xe5\xbc\xa0");
  MemorySink sink;
  Console console(source, sink);
  EXPECT_EQ(Word::Problem::kBadUtf8, readWord(console, kKeep).problem);
  EXPECT_EQ(Word::Problem::kNoGbkForm, readWord(console, kKeep).problem);
  EXPECT_EQ("\xd5\xc5", readWord(console, kKeep).view());  // 张
}

// What a console that speaks UTF-8 shows of the GBK bytes written to it in
// `writes`; `largest`, if given, is set to the largest write it made.
std::string shownByAConsole(const std::vector<std::string_view>& writes,
                            size_t* largest = nullptr) {
  MemorySource source("");
  MemorySink sink;
  {
    Console console(source, sink);
    for (std::string_view gbk : writes) console.write(gbk);
  }
  if (largest != nullptr) *largest = sink.largest;
  return sink.text;
}

TEST(ConsoleOutput, IsConvertedToUtf8) {
  struct Case {
    const char* name;
    std::string_view gbk;
    std::string_view shown;
  };
  const Case cases[] = {
      {"Chinese, punctuation, a tab",
       "\xb2\xe9\xce\xde\xb4\xcb\xc8\xcb\xa3\xa1\t", "查无此人！\t"},
      {"ASCII of more than eight bytes", "0123456789abcdef\n",
       "0123456789abcdef\n"},
      {"the euro sign, one byte", "\x80", "€"},
      {"GBK beyond GB2312", "\x86\xb4\xe9\x46", "喆镕"},
      {"a byte that is no GBK",
       "a\xff"
       "b",
       "a?b"},
      // The byte after it is read anew.
      {"a first byte without its second", "\x81 b", "? b"},
      {"nor with 0xFF, which ends no character", "\x81\xff\xd5\xc5", "??张"},
      {"a first byte that ends the write", "ab\xd5", "ab?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, shownByAConsole({c.gbk})) << c.name;
  }
}

TEST(ConsoleOutput, OfManyBuffersConvertsAsOneText) {
  // Menu-like lines, Chinese, tabs and ASCII runs of every length, far more
  // than one buffer holds, written in pieces of every kind of size, the
  // largest larger than the buffer.
  std::vector<std::string> lines;
  std::string gbk;
  for (int i = 0; gbk.size() < 3 * Console::kOutputSize; ++i) {
    std::string line = "\xd0\xf2\xba\xc5\t";  // 序号
    line += std::string(static_cast<size_t>(i % 19),
                        static_cast<char>('a' + i % 26));
    line += "\x80\xa3\xa1\n";  // €！
    gbk += line;
    lines.push_back(line);
  }
  const std::optional<std::string> whole = consoleFormOf(gbk);
  ASSERT_TRUE(whole.has_value());
  const size_t linesAWrite[] = {1, 3, 4095, lines.size()};
  for (size_t group : linesAWrite) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < lines.size(); ++at) {
      if (at % group == 0) pieces.emplace_back();
      pieces.back() += lines[at];
    }
    size_t largest = 0;
    EXPECT_EQ(*whole, shownByAConsole({pieces.begin(), pieces.end()}, &largest))
        << group;
    // Only a write larger than the buffer goes out as more than a buffer.
    if (group < 100) {
      EXPECT_GE(Console::kOutputSize, largest) << group;
    }
  }
}

TEST(ConsoleOutput, ATextIsConvertedOnceAndShowsAsItsBytesWould) {
  static const Text text("\xd0\xf2\xba\xc5\t");  // 序号
  const std::string_view first = text.shown();
  EXPECT_EQ("序号\t", first);
  EXPECT_EQ(first.data(), text.shown().data());
  MemorySource source("");
  MemorySink sink;
  {
    Console console(source, sink);
    console.write(text);
    console.write(std::string_view(text));
  }
  EXPECT_EQ("序号\t序号\t", sink.text);
}

// The pause on a UTF-8 console: a character beyond ASCII is taken whole and
// counts as two bytes of GBK; a byte that starts no character is one alone,
// and counts so too; a character's bytes go on only while they are
// continuation bytes.
TEST(TakeTypedBytes, TakesWholeUtf8CharactersAtEveryBoundary) {
  struct Case {
    const char* name;
    std::string typed;  // then "z"
    size_t left;        // how many bytes the pause leaves, "z" among them
  };
  const Case cases[] = {
      {"ASCII, a byte each", "\x7f\x7f", 1},
      {"a continuation byte alone", "\x80\x80", 2},
      {"0xC1 starts nothing", "\xc1\x80", 2},
      {"the first two-byte character", "\xc2\x80", 1},
      {"the last", "\xdf\xbf", 1},
      {"three bytes", "\xe0\xa0\x80", 1},
      {"the last of three", "\xef\xbf\xbf", 1},
      {"four bytes", "\xf0\x90\x80\x80", 1},
      {"the last of four", "\xf4\x8f\xbf\xbf", 1},
      {"0xF5 starts nothing", "\xf5\x80", 2},
      {"nor does 0xFF", "\xff\xfe", 2},
      {"cut short", "\xe5\xbc", 1},
      {"cut by ASCII", "\xe5\x7f", 2},
      {"cut by a first byte", "\xe5\xc0\x80", 3},
      // 中 whole, then a byte of no character: it is left.
      {"a whole character, then a stray continuation byte", "\xe4\xb8\xad\x80",
       2},
  };
  for (const Case& c : cases) {
    const std::string typed = c.typed + "z";
    MemorySource source(typed);
    MemorySink sink;
    Console console(source, sink);
    takeTypedBytes(console, 2);
    size_t left = 0;
    while (console.get() != Console::kNoByte) ++left;
    EXPECT_EQ(c.left, left) << c.name;
  }
}

}  // namespace
