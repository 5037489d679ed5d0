// The conversions of a Windows console's text, through the Windows API, so
// run under Wine on Linux. GoogleTest is not there for the cross build: a
// failed check prints its line, and the closing line counts them.
#include "io/widechar_windows.h"

#include <cstdio>

namespace {

int passed = 0;
int failed = 0;

void expect(bool ok, int line, const char* what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL line %d: %s\n", line, what);
  }
}

#define EXPECT(condition) expect((condition), __LINE__, #condition)

void gbkOfTypedText() {
  // c0 ee cb c4 is 李四 as a GBK console types it.
  EXPECT(gbkOf(L"李四") == std::string("\xc0\xee\xcb\xc4"));
  EXPECT(gbkOf(L"ok1") == std::string("ok1"));
  // Name characters that GBK has and GB2312 lacks: 喆 leads with a byte from
  // 0x81 to 0xA0; 镕, 玥, 赟 and 珺 trail with one below 0xA1.
  EXPECT(gbkOf(L"张喆") == std::string("\xd5\xc5\x86\xb4"));
  EXPECT(gbkOf(L"镕玥赟珺") == std::string("\xe9\x46\xab\x68\xda\x53\xac\x42"));
  EXPECT(gbkOf(L"") == std::string());
}

void gbkOfRefusesWhatItCannotHold() {
  EXPECT(!gbkOf(L"ok\U0001F600"));  // an emoji, a surrogate pair
  EXPECT(!gbkOf(L"\xd800"));        // half a pair
  EXPECT(!gbkOf(L"\xd55c"));        // Korean
  EXPECT(!gbkOf(L"\u00e4"));        // no best fit: not taken for "a"
  EXPECT(!gbkOf(L"ab\U000E0001"));  // a tag character
}

void wideOfOutput() {
  EXPECT(wideOf("\xd0\xd5\xc3\xfb\t1\n") == L"姓名\t1\n");
  EXPECT(wideOf("\x86\xb4\xe9\x46") == L"喆镕");
  EXPECT(wideOf("") == L"");
}

void wholeCharactersKeepsAFirstByteBack() {
  EXPECT(wholeCharacters("") == 0);
  EXPECT(wholeCharacters("ab") == 2);
  EXPECT(wholeCharacters("a\xd5") == 1);
  EXPECT(wholeCharacters("a\xd5\xc5") == 3);
  EXPECT(wholeCharacters("\xe9\x46\xab") == 2);  // a low trail byte
}

void typedLines() {
  EXPECT(typedAsGbk(L"1\r\n") == "1\n");
  EXPECT(typedAsGbk(L"\r\n") == "\n");
  EXPECT(typedAsGbk(L"李四 北京\r\n") == "\xc0\xee\xcb\xc4 \xb1\xb1\xbe\xa9\n");
  // A word with a character GBK cannot hold is marked whole; the rest of
  // the line is as typed.
  EXPECT(typedAsGbk(L"ok\U0001F600 李四\r\n") ==
         std::string(1, Source::kNoGbkForm) + " \xc0\xee\xcb\xc4\n");
  EXPECT(endsInput(L"\x1a\r\n"));
  EXPECT(!endsInput(L"a\x1a\r\n"));
  EXPECT(!endsInput(L""));
}

}  // namespace

int main() {
  gbkOfTypedText();
  gbkOfRefusesWhatItCannotHold();
  wideOfOutput();
  wholeCharactersKeepsAFirstByteBack();
  typedLines();
  std::printf("windows console: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
