// Proves that every text's bytes are the GBK form of the wording beside them,
// and that the two editions define the same texts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One entry of a .inc file: its name for failure messages, its wording in UTF-8, and the bytes the
// program writes.
struct Text {
  const char* id;
  std::string_view readable;
  std::string_view bytes;
};

// Turns each entry into an array element, so the tests read the very lines that texts.cc and its
// twins turn into definitions.
#define ADDRBOOK_TEXT(id, readable, bytes) {#id, readable, bytes},
const Text kShared[] = {
#include "book/texts.inc"
#include "console/texts_shared.inc"
};
const Text kMain[] = {
#include "book/texts_main.inc"
#include "console/texts_main.inc"
};
const Text kEarly[] = {
#include "book/texts_early.inc"
#include "console/texts_early.inc"
};
#undef ADDRBOOK_TEXT
#define ADDRBOOK_REASON(code, readable, bytes) {#code, readable, bytes},
const Text kReasons[] = {
#include "console/reasons.inc"
};
#undef ADDRBOOK_REASON

// The GBK form of UTF-8 `text`, through the C library's converter.
std::string toGbk(std::string_view text) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  EXPECT_NE(reinterpret_cast<iconv_t>(-1), cd) << "no UTF-8 to GBK converter";
  // EXPECT_NE records a failure but does not stop the function, and iconv must not get a
  // descriptor that failed to open.
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string in(text);
  // Twice the input is always enough: a GBK character takes at most two bytes, and a UTF-8 one at
  // least one.
  std::string out(in.size() * 2 + 1, '\0');
  char* from = in.data();
  size_t fromLeft = in.size();
  char* to = out.data();
  size_t toLeft = out.size();
  size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
  EXPECT_NE(static_cast<size_t>(-1), done) << "cannot convert: " << text;
  iconv_close(cd);
  // toLeft is the room left over. One three-byte character gives a buffer of 7; two bytes written
  // leave 5, so 2 are kept.
  out.resize(out.size() - toLeft);
  return out;
}

void expectGbk(const std::vector<Text>& texts) {
  for (const Text& text : texts) {
    EXPECT_EQ(toGbk(text.readable), text.bytes) << text.id;
  }
}

TEST(Texts, BytesAreTheGbkFormOfTheWording) {
  expectGbk({std::begin(kShared), std::end(kShared)});
  expectGbk({std::begin(kMain), std::end(kMain)});
  expectGbk({std::begin(kEarly), std::end(kEarly)});
  expectGbk({std::begin(kReasons), std::end(kReasons)});
}

TEST(Texts, EditionsDefineTheSameTextsAndDiffer) {
  // This must stop the test on a mismatch: the loop below indexes both arrays by the size of
  // kMain.
  ASSERT_EQ(std::size(kMain), std::size(kEarly));
  for (size_t i = 0; i < std::size(kMain); ++i) {
    EXPECT_STREQ(kMain[i].id, kEarly[i].id);
    EXPECT_NE(kMain[i].bytes, kEarly[i].bytes) << kMain[i].id;
  }
}

}  // namespace
