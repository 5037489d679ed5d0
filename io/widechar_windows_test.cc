// A Windows console's text, through the Windows API, so run under Wine on
// Linux: the conversions between UTF-16, UTF-8 and GBK, the console's lines
// as the dialogue reads them, without a console, and their words decoded.
#include "io/widechar_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "io/encoding.h"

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

TEST(ConsoleInput, CrlfIsOneLineFeedAndTextIsUtf8) {
  ConsoleInput lines;
  EXPECT_TRUE(lines.take(L"1\r\n"));
  EXPECT_TRUE(lines.take(L"\r\n"));
  EXPECT_TRUE(lines.take(L"李四 北京\r\n"));
  EXPECT_EQ("1\n\n" + utf8Of(L"李四 北京") + "\n", lines.ready());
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
  EXPECT_EQ("ab " + utf8Of(L"李四"), lines.ready());
  EXPECT_TRUE(lines.take(L"\n"));
  EXPECT_EQ("ab " + utf8Of(L"李四") + "\n", lines.ready());
  // So does the first half of a surrogate pair.
  ConsoleInput pair;
  EXPECT_TRUE(pair.take(L"x \xd83d"));
  EXPECT_TRUE(pair.take(L"\xde00\r\n"));
  EXPECT_EQ("x " + utf8Of(L"\U0001F600") + "\n", pair.ready());
}

TEST(Utf8Of, RoundTrips) {
  EXPECT_EQ(
      "\xe5\xbc\xa0"
      "a",
      utf8Of(L"张a"));
  EXPECT_EQ(std::wstring(L"张a"), wideOfUtf8("\xe5\xbc\xa0"
                                             "a"));
  EXPECT_FALSE(wideOfUtf8("\xe5\xbc").has_value());
  EXPECT_FALSE(wideOfUtf8("\xc0\xaf").has_value());
}

// A word typed at a console is decoded as the dialogue reads it: the word
// with no GBK form is known as such there, and refused naming its field.
TEST(DecodeWord, AConsoleWordWithNoGbkFormIsKnownWhereItIsDecoded) {
  using P = Word::Problem;
  struct Case {
    std::wstring typed;
    std::string gbk;
    P problem;
  };
  const Case cases[] = {
      {L"李四", "\xc0\xee\xcb\xc4", P::kNone},
      {L"ok\U0001F600", "", P::kNoGbkForm},
      {L"\xd55c", "", P::kNoGbkForm},        // Korean
      {L"ab\U000E0001", "", P::kNoGbkForm},  // a tag character
      {L"\xd800", "", P::kNoGbkForm},        // half a pair, U+FFFD
  };
  for (const Case& c : cases) {
    std::string typed = utf8Of(c.typed);
    Word word = decodeUtf8Word(typed, 12);
    EXPECT_EQ(c.problem, word.problem) << typed;
    EXPECT_EQ(c.gbk, word.view()) << typed;
  }
}

TEST(ConsoleOutput, ALeadByteAtTheEndOfAWriteWaitsForItsTrail) {
  ConsoleOutput output;
  EXPECT_EQ(L"a", output.convert("a\xd5"));
  EXPECT_EQ(L"张三", output.convert("\xc5\xc8\xfd"));
  EXPECT_EQ(L"", output.convert(""));
}

TEST(CompleteAtTab, TheNameBeforeTheCursor) {
  // 张三丰, 张三, 李四 and abc, as the book stores them.
  const std::vector<std::string> names = {"\xd5\xc5\xc8\xfd\xb7\xe1",
                                          "\xd5\xc5\xc8\xfd",
                                          "\xc0\xee\xcb\xc4", "abc"};
  struct Case {
    const char* name;
    std::wstring before;
    bool again;
    std::wstring want;
    size_t listed;
  };
  const Case cases[] = {
      {"the only one", L"\x674e", false, L"\x674e\x56db", 0},
      {"several: their common start", L"\x5f20", false, L"\x5f20\x4e09", 0},
      {"several, again: listed", L"\x5f20\x4e09", true, L"\x5f20\x4e09", 2},
      {"several, once: not listed", L"\x5f20\x4e09", false, L"\x5f20\x4e09", 0},
      {"none", L"x", true, L"x", 0},
      {"the only one, whole, again: not listed", L"abc", true, L"abc", 0},
      {"the last word only", L"x a", false, L"x abc", 0},
      {"no GBK form", L"\xd83d\xde00", true, L"\xd83d\xde00", 0},
  };
  for (const Case& c : cases) {
    TabResult result = completeAtTab(c.before, names, c.again);
    EXPECT_EQ(c.want, result.before) << c.name;
    EXPECT_EQ(c.listed, result.listed.size()) << c.name;
  }
}

TEST(ListingOf, RowsEndBeforeANameThatWouldNotFit) {
  // 张三丰 six columns, 张三 four: twelve with the two spaces between.
  const std::vector<std::wstring> names = {L"\x5f20\x4e09\x4e30",
                                           L"\x5f20\x4e09", L"ab"};
  struct Case {
    size_t width;
    std::wstring want;
  };
  const Case cases[] = {
      {80, L"\r\n\x5f20\x4e09\x4e30  \x5f20\x4e09  ab\r\n"},
      {16, L"\r\n\x5f20\x4e09\x4e30  \x5f20\x4e09  ab\r\n"},  // filled
      {15, L"\r\n\x5f20\x4e09\x4e30  \x5f20\x4e09\r\nab\r\n"},
      {12, L"\r\n\x5f20\x4e09\x4e30  \x5f20\x4e09\r\nab\r\n"},  // filled
      {11, L"\r\n\x5f20\x4e09\x4e30\r\n\x5f20\x4e09  ab\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, listingOf(names, c.width)) << c.width;
  }
}

}  // namespace
