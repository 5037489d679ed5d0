// A Windows console's text, through the Windows API, so run under Wine on
// Linux: the conversions between UTF-16 and GBK, and the console's lines as
// the dialogue reads them, without a console.
#include "io/widechar_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GbkOf, TypedText) {
  // c0 ee cb c4 is 李四 as a GBK console types it.
  EXPECT_EQ(std::string("\xc0\xee\xcb\xc4"), gbkOf(L"李四"));
  EXPECT_EQ(std::string("ok1"), gbkOf(L"ok1"));
  // Name characters that GBK has and GB2312 lacks: 喆 leads with a byte from
  // 0x81 to 0xA0; 镕, 玥, 赟 and 珺 trail with one below 0xA1.
  EXPECT_EQ(std::string("\xd5\xc5\x86\xb4"), gbkOf(L"张喆"));
  EXPECT_EQ(std::string("\xe9\x46\xab\x68\xda\x53\xac\x42"),
            gbkOf(L"镕玥赟珺"));
  EXPECT_EQ(std::string(), gbkOf(L""));
}

TEST(GbkOf, RefusesWhatItCannotHold) {
  for (const wchar_t* text : {
           L"ok\U0001F600",  // an emoji, a surrogate pair
           L"\xd800",        // half a pair
           L"\xd55c",        // Korean
           L"\u00e4",        // no best fit: not taken for "a"
           L"ab\U000E0001",  // a tag character
       }) {
    EXPECT_FALSE(gbkOf(text).has_value());
  }
}

TEST(WideOf, Output) {
  EXPECT_EQ(L"姓名\t1\n", wideOf("\xd0\xd5\xc3\xfb\t1\n"));
  EXPECT_EQ(L"喆镕", wideOf("\x86\xb4\xe9\x46"));
  EXPECT_EQ(L"", wideOf(""));
}

TEST(WholeCharacters, KeepsAFirstByteBack) {
  EXPECT_EQ(0u, wholeCharacters(""));
  EXPECT_EQ(2u, wholeCharacters("ab"));
  EXPECT_EQ(1u, wholeCharacters("a\xd5"));
  EXPECT_EQ(3u, wholeCharacters("a\xd5\xc5"));
  EXPECT_EQ(2u, wholeCharacters("\xe9\x46\xab"));  // a low trail byte
}

TEST(ConsoleInput, CrlfIsOneLineFeedAndWordsAreGbk) {
  ConsoleInput lines;
  EXPECT_TRUE(lines.take(L"1\r\n"));
  EXPECT_TRUE(lines.take(L"\r\n"));
  EXPECT_TRUE(lines.take(L"李四 北京\r\n"));
  EXPECT_EQ("1\n\n\xc0\xee\xcb\xc4 \xb1\xb1\xbe\xa9\n", lines.ready());
}

TEST(ConsoleInput, CtrlZEndsInputOnlyAtTheStartOfALine) {
  ConsoleInput atStart;
  EXPECT_FALSE(atStart.take(L"\x1a\r\n"));

  ConsoleInput afterALine;
  EXPECT_TRUE(afterALine.take(L"5\r\n"));
  EXPECT_FALSE(afterALine.take(L"\x1a\r\n"));
  EXPECT_EQ("5\n", afterALine.ready());

  // After text it is a character of the word, which the dialogue refuses.
  ConsoleInput afterText;
  EXPECT_TRUE(afterText.take(L"a\x1a\r\n"));
  EXPECT_EQ("a\x1a\n", afterText.ready());
}

TEST(ConsoleInput, NothingReadEndsInput) {
  ConsoleInput lines;
  EXPECT_FALSE(lines.take(L""));
}

TEST(ConsoleInput, AWordCutByTheEndOfAReadWaitsForItsRest) {
  ConsoleInput lines;
  EXPECT_TRUE(lines.take(L"ab 李"));
  EXPECT_EQ("ab ", lines.ready());
  EXPECT_TRUE(lines.take(L"四\r"));  // the CR of a CRLF waits too
  EXPECT_EQ("ab \xc0\xee\xcb\xc4", lines.ready());
  EXPECT_TRUE(lines.take(L"\n"));
  EXPECT_EQ("ab \xc0\xee\xcb\xc4\n", lines.ready());
}

TEST(ConsoleInput, AWordWithNoGbkFormIsMarkedWhole) {
  ConsoleInput lines;
  EXPECT_TRUE(lines.take(L"ok\U0001F600 李四\r\n"));
  EXPECT_EQ(std::string(1, Source::kNoGbkForm) + " \xc0\xee\xcb\xc4\n",
            lines.ready());
}

TEST(ConsoleOutput, ALeadByteAtTheEndOfAWriteWaitsForItsTrail) {
  ConsoleOutput output;
  EXPECT_EQ(L"a", output.convert("a\xd5"));
  EXPECT_EQ(L"张三", output.convert("\xc5\xc8\xfd"));
  EXPECT_EQ(L"", output.convert(""));
}

}  // namespace
