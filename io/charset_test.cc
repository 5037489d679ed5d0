// The rules of charset.h at every boundary where one changes, a case on each
// side: which bytes start a UTF-8 character and how long it is, which bytes
// may follow (no overlong form, surrogate or code point past U+10FFFF), and
// which characters are two columns wide.
#include "io/charset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The UTF-8 form of code point `c`.
std::string utf8(uint32_t c) {
  // The length follows from the code point alone: the lead byte takes the top bits and each byte
  // after it six more. U+2E80 becomes E2 BA 80. Surrogates and values past U+10FFFF are not
  // refused, so a case must not pass one when it needs valid text.
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    // No mask is needed on the lead byte's bits, since c below 0x800 leaves at most 0x1F after the
    // shift. U+00A0 gives C2 A0.
    s += static_cast<char>(0xc0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xe0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    // The last code point, U+10FFFF, gives F4 8F BF BF, so F4 is the highest lead byte a valid
    // code point can produce.
    s += static_cast<char>(0xf0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3f));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  }
  return s;
}

TEST(Charset, Utf8FirstBytes) {
  struct Case {
    unsigned char first;
    size_t size;
  };
  // Size 0 has different causes here: 0x80 and 0xBF only continue a character, 0xC0 and 0xC1 could
  // spell only code points below 0x80, which fit in one byte, and 0xF5 would start at 0x140000.
  const Case cases[] = {
      {0x00, 1}, {0x7f, 1}, {0x80, 0}, {0xbf, 0}, {0xc0, 0},
      {0xc1, 0}, {0xc2, 2}, {0xdf, 2}, {0xe0, 3}, {0xef, 3},
      {0xf0, 4}, {0xf4, 4}, {0xf5, 0}, {0xff, 0},
  };
  for (const Case& c : cases) {
    // The byte is widened to int in the message because a stream prints an unsigned char as a
    // character, not as a number.
    EXPECT_EQ(c.size, characterSize(Charset::kUtf8, c.first))
        << std::hex << int{c.first};
  }
}

TEST(Charset, Utf8BytesThatMayFollow) {
  struct Case {
    std::string sofar;
    unsigned char next;
    bool continues;
  };
  // After C2 the plain range 0x80 to 0xBF holds. Four lead bytes narrow it for the second byte: E0
  // 9F would reach only U+07FF, ED A0 would start the surrogates at U+D800, F0 8F would reach only
  // U+FFFF, and F4 90 would start at 0x110000. The last two cases show that the third byte has the
  // plain range again.
  const Case cases[] = {
      {"\xc2", 0x7f, false},    {"\xc2", 0x80, true},
      {"\xc2", 0xbf, true},     {"\xc2", 0xc0, false},
      {"\xe0", 0x9f, false},    {"\xe0", 0xa0, true},
      {"\xe1", 0x80, true},     {"\xed", 0x9f, true},
      {"\xed", 0xa0, false},    {"\xee", 0xbf, true},
      {"\xf0", 0x8f, false},    {"\xf0", 0x90, true},
      {"\xf4", 0x8f, true},     {"\xf4", 0x90, false},
      {"\xe0\xa0", 0x80, true}, {"\xe0\xa0", 0x7f, false},
  };
  for (const Case& c : cases) {
    // The cast to unsigned char comes before the widening, since a signed char holding 0xE0 would
    // print as ffffffe0.
    EXPECT_EQ(c.continues, continuesCharacter(Charset::kUtf8, c.sofar, c.next))
        << std::hex << int{static_cast<unsigned char>(c.sofar[0])} << " "
        << int{c.next};
  }
}

TEST(Charset, WideBlocksEndWhereTheyEnd) {
  struct Case {
    uint32_t code;
    size_t columns;
  };
  // Neighbours differ on purpose: U+303F is a narrow gap between wide blocks, and U+FE0F and
  // U+FE2F are marks of no width just before wide blocks. The ambiguous width is left at its
  // default of one. A change to the wide table moves the pairs that mark its edges.
  const Case cases[] = {
      {0x7e, 1},    {0x7f, 0},     {0x80, 0},    {0x9f, 0},    {0xa0, 1},
      {0x10ff, 1},  {0x1100, 2},   {0x115f, 2},  {0x1160, 1},  {0x2e7f, 1},
      {0x2e80, 2},  {0x303e, 2},   {0x303f, 1},  {0x3040, 1},  {0x3041, 2},
      {0x4dbf, 2},  {0x4e00, 2},   {0x9fff, 2},  {0xa4cf, 2},  {0xa4d0, 1},
      {0xabff, 1},  {0xac00, 2},   {0xd7a3, 2},  {0xd7a4, 1},  {0xf8ff, 1},
      {0xf900, 2},  {0xfaff, 2},   {0xfb00, 1},  {0xfe0f, 0},  {0xfe10, 2},
      {0xfe19, 2},  {0xfe1a, 1},   {0xfe2f, 0},  {0xfe30, 2},  {0xfe6f, 2},
      {0xfe70, 1},  {0xfeff, 1},   {0xff00, 2},  {0xff60, 2},  {0xff61, 1},
      {0xffdf, 1},  {0xffe0, 2},   {0xffe6, 2},  {0xffe7, 1},  {0x1ffff, 1},
      {0x20000, 2}, {0x2fffd, 2},  {0x2fffe, 1}, {0x30000, 2}, {0x3fffd, 2},
      {0x3fffe, 1}, {0x10ffff, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.columns, characterColumns(Charset::kUtf8, utf8(c.code)))
        << std::hex << c.code;
  }
}

TEST(Charset, GbkWidthsAreTheirCharacters) {
  // The ends of GBK's rows of narrow characters: the Greek and Cyrillic
  // letters, pinyin, and the first row's symbols, against the Chinese
  // characters beside them.
  struct Case {
    std::string gbk;
    size_t columns;
  };
  // A1 A1 is wide and A1 A4 narrow, so the lead byte alone cannot decide the width.
  const Case cases[] = {
      {"\xa6\xa1", 1}, {"\xa6\xb8", 1}, {"\xa6\xc1", 1}, {"\xa7\xa1", 1},
      {"\xa7\xf1", 1}, {"\xa8\xa1", 1}, {"\xa8\xba", 1}, {"\xa1\xa1", 2},
      {"\xa1\xa4", 1}, {"\xb0\xa1", 2}, {"\xf7\xfe", 2}, {"\x81\x40", 2},
      {"\xfe\x4f", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.columns, characterColumns(Charset::kGbk, c.gbk))
        << std::hex << int{static_cast<unsigned char>(c.gbk[0])}
        << int{static_cast<unsigned char>(c.gbk[1])};
  }
}

TEST(Charset, ColumnsAsUnicodeHasThem) {
  struct Case {
    const char* name;
    Charset charset;
    std::string character;
    size_t columns;  // where ambiguous ones take one
    // Expected when 2 is passed for ambiguousColumns; it differs from columns only where the
    // character's width is ambiguous.
    size_t ambiguousAsTwo;
  };
  const Charset gbk = Charset::kGbk;
  // This local hides the function utf8() for the rest of the test, so the cases spell their
  // characters as bytes.
  const Charset utf8 = Charset::kUtf8;
  const Case cases[] = {
      {"a Chinese character", gbk, "\xd5\xc5" /* 张 */, 2, 2},
      {"a fullwidth comma", gbk, "\xa3\xac" /* ， */, 2, 2},
      {"the middle dot", gbk, "\xa1\xa4", 1, 2},
      {"an em dash", gbk, "\xa1\xaa", 1, 2},
      {"a circled one", gbk, "\xa2\xd9", 1, 2},
      {"alpha", gbk, "\xa6\xc1", 1, 2},
      {"a Cyrillic letter", gbk, "\xa7\xa1", 1, 2},
      {"pinyin's a with a macron", gbk, "\xa8\xa1", 1, 2},
      {"the middle dot in UTF-8", utf8, "\xc2\xb7", 1, 2},
      {"a combining acute", utf8, "\xcc\x81", 0, 0},
      {"a C1 control", utf8, "\xc2\x85", 0, 0},
      {"an ASCII letter", gbk, "a", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.columns, characterColumns(c.charset, c.character)) << c.name;
    EXPECT_EQ(c.ambiguousAsTwo, characterColumns(c.charset, c.character, 2))
        << c.name;
  }
}

TEST(Charset, WordsAreLettersAndDigits) {
  const std::string letters[] = {"a", "Z", "7", "\xe5\xbc\xa0" /* 张 */,
                                 "\xce\xb1" /* α */};
  for (const std::string& c : letters) {
    EXPECT_TRUE(isWordCharacter(Charset::kUtf8, c)) << c;
  }
  // The middle dot separates words, so Chinese text with one inside it counts as two words.
  const std::string separators[] = {
      " ",       ",", "-", "\xef\xbc\x8c" /* ， */, "\xe3\x80\x82" /* 。 */,
      "\xc2\xb7"};
  for (const std::string& c : separators) {
    EXPECT_FALSE(isWordCharacter(Charset::kUtf8, c)) << c;
  }
  // The same characters as above in their GBK bytes: both encodings must give the same answer for
  // each.
  EXPECT_TRUE(isWordCharacter(Charset::kGbk, "\xd5\xc5" /* 张 */));
  EXPECT_FALSE(isWordCharacter(Charset::kGbk, "\xa3\xac" /* ， */));
  EXPECT_FALSE(isWordCharacter(Charset::kGbk, "\xa1\xa4"));
}

}  // namespace
