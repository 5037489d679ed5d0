// The commands on a UTF-8 console: a typed word with no GBK form is refused
// naming its field, and is nobody's name. What they print is shown in UTF-8.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "book/commands.h"
#include "book/testing.h"
#include "book/texts.h"
#include "io/encoding.h"

namespace {

using ::testing::HasSubstr;

TEST(Getnewfri, WordWithNoGbkFormIsAskedAgainNamingTheField) {
  Book book;
  // Not UTF-8 for the second field, an emoji for the third.
  const Names words = wordsFor("ok");
  std::string input = typed({words[0], "\xff"}) +
                      typed({words[1], "\xf0\x9f\x98\x80"}) +
                      typed(Names(words.begin() + 2, words.end()));
  std::string out = dialogue(input, [&](Console& console) {
    getnewfri(book.slots, &book.count, console);
  });
  ASSERT_EQ(1, book.count);
  EXPECT_EQ(words, textsOf(book.slots[0]));
  EXPECT_THAT(
      out, HasSubstr(shownForm(labelOf(kFields[1]) + std::string(kNotUtf8Text) +
                               promptOf(kFields[1]))));
  EXPECT_THAT(out, HasSubstr(shownForm(labelOf(kFields[2]) +
                                       std::string(kHasNoGbkForm) +
                                       promptOf(kFields[2]))));
}

TEST(FindFri, WordWithNoGbkFormFindsNobody) {
  // "ab" followed by an emoji, or by a tag character, is not "ab".
  for (const char* typed : {"ab\xf0\x9f\x98\x80", "ab\xf3\xa0\x80\x81"}) {
    Book book({"ab"});
    std::string out = dialogue(typed, [&](Console& console) {
      findFri(book.slots, &book.count, console);
    });
    EXPECT_EQ(shownForm(std::string(kAskFindName) + "\n" +
                        std::string(kNotFound) + "\n"),
              out)
        << typed;
  }
}

}  // namespace
