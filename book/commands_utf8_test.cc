// The commands on a UTF-8 console: a typed word with no GBK form is refused
// naming its field, and is nobody's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "book/commands.h"
#include "book/testing.h"
#include "book/texts.h"

namespace {

using ::testing::HasSubstr;

TEST(Getnewfri, WordWithNoGbkFormIsAskedAgainNamingTheField) {
  Book book;
  std::string out = dialogue(
      "ok \xff\nhome \xf0\x9f\x98\x80\nmail 1 2",
      [&](Console& console) { getnewfri(book.slots, &book.count, console); });
  ASSERT_EQ(1, book.count);
  EXPECT_STREQ("home", book.slots[0].hometown);
  EXPECT_STREQ("mail", book.slots[0].email);
  EXPECT_THAT(out,
              HasSubstr(label(kPromptHometown) + std::string(kNotUtf8Text) +
                        std::string(kPromptHometown)));
  EXPECT_THAT(out, HasSubstr(label(kPromptEmail) + std::string(kHasNoGbkForm) +
                             std::string(kPromptEmail)));
}

TEST(FindFri, WordWithNoGbkFormFindsNobody) {
  // "ab" followed by an emoji, or by a tag character, is not "ab".
  for (const char* typed : {"ab\xf0\x9f\x98\x80", "ab\xf3\xa0\x80\x81"}) {
    Book book({"ab"});
    std::string out = dialogue(typed, [&](Console& console) {
      findFri(book.slots, &book.count, console);
    });
    EXPECT_EQ(std::string(kAskFindName) + "\n" + std::string(kNotFound) + "\n",
              out)
        << typed;
  }
}

}  // namespace
