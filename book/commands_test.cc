#include "book/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "book/testing.h"
#include "book/texts.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Names = std::vector<std::string>;

// The complaints about a word too long for its field.
const std::string kTooLongName =
    label(kPromptName) + std::string(kAtMost9Bytes);
const std::string kTooLongHometown =
    label(kPromptHometown) + std::string(kAtMost9Bytes);
const std::string kTooLongEmail =
    label(kPromptEmail) + std::string(kAtMost9Bytes);
const std::string kTooLongPhone1 =
    label(kPromptPhone1) + std::string(kAtMost12Bytes);
const std::string kTooLongPhone2 =
    label(kPromptPhone2) + std::string(kAtMost12Bytes);

std::string add(Book& book, std::string_view input) {
  return dialogue(input, [&](Console& console) {
    getnewfri(book.slots, &book.count, console);
  });
}

std::string del(Book& book, std::string_view input) {
  return dialogue(input, [&](Console& console) {
    delFri(book.slots, &book.count, console);
  });
}

std::string find(Book& book, std::string_view input) {
  return dialogue(input, [&](Console& console) {
    findFri(book.slots, &book.count, console);
  });
}

std::string change(Book& book, std::string_view input) {
  return dialogue(input, [&](Console& console) {
    xiugaifri(book.slots, &book.count, console);
  });
}

Book fullTable() {
  Book book;
  for (int i = 0; i < kTableSize; ++i) {
    book.slots[i] = makeContact("n" + std::to_string(i));
  }
  book.count = kTableSize;
  return book;
}

// A refused word used to leave the rest of its line to fill the next fields.
TEST(Getnewfri, RefusedWordTakesTheRestOfItsLine) {
  Book book;
  std::string out = add(book, "abcdefghij town mail 1 2\nb town2 m 3 4\n");
  ASSERT_EQ((Names{"b"}), book.names());
  EXPECT_STREQ("town2", book.slots[0].hometown);
  EXPECT_THAT(out, HasSubstr(kTooLongName + std::string(kPromptName) +
                             std::string(kPromptHometown)));
}

TEST(Getnewfri, AddsAfterTheOthersFromOneLine) {
  Book book({"a"});
  std::string out = add(book, "b town mail 111 222\n");
  ASSERT_EQ((Names{"a", "b"}), book.names());
  const friend_list& b = book.slots[1];
  EXPECT_STREQ("town", b.hometown);
  EXPECT_STREQ("mail", b.email);
  EXPECT_STREQ("111", b.phone1);
  EXPECT_STREQ("222", b.phone2);
  // Every prompt still shows, one after another on the line.
  EXPECT_EQ(std::string(kAskNewContact) + std::string(kPromptName) +
                std::string(kPromptHometown) + std::string(kPromptEmail) +
                std::string(kPromptPhone1) + std::string(kPromptPhone2) + "\n",
            out);
}

TEST(Getnewfri, ThirtiethFitsAndThirtyFirstIsRefused) {
  Book book = fullTable();
  book.count = kTableSize - 1;
  add(book, "last h e 1 2\n");
  ASSERT_EQ(kTableSize, book.count);
  EXPECT_STREQ("last", book.slots[kTableSize - 1].name);

  Book before = book;
  std::string out = add(book, "extra h e 1 2\n");
  EXPECT_EQ(std::string(kBookFull) + "\n", out);  // asks for nothing
  EXPECT_EQ(0, std::memcmp(before.slots, book.slots, sizeof book.slots));
  EXPECT_EQ(kTableSize, book.count);
}

TEST(Getnewfri, WordTooLongForItsFieldIsAskedAgain) {
  struct Case {
    const char* input;
    std::string_view tooLong;
    std::string_view promptAgain;
  };
  // Nine bytes fit a name, hometown or email; twelve a phone. Five Chinese
  // characters are ten bytes.
  const Case cases[] = {
      {"\xd5\xc5\xc8\xfd\xc0\xee\xcb\xc4\xcd\xf5\nok h e 1 2", kTooLongName,
       kPromptName},
      {"ok 0123456789\nh e 1 2", kTooLongHometown, kPromptHometown},
      {"ok h 0123456789\ne 1 2", kTooLongEmail, kPromptEmail},
      {"ok h e 0123456789012\n1 2", kTooLongPhone1, kPromptPhone1},
      {"ok h e 1 0123456789012\n2", kTooLongPhone2, kPromptPhone2},
  };
  for (const Case& c : cases) {
    Book book;
    std::string out = add(book, c.input);
    ASSERT_EQ(1, book.count) << c.input;
    EXPECT_THAT(out,
                HasSubstr(std::string(c.tooLong) + std::string(c.promptAgain)))
        << c.input;
    const friend_list& got = book.slots[0];
    EXPECT_EQ(
        (Names{"ok", "h", "e", "1", "2"}),
        (Names{got.name, got.hometown, got.email, got.phone1, got.phone2}))
        << c.input;
  }
}

TEST(Getnewfri, WordThatIsNoTextIsAskedAgainNamingTheField) {
  const std::string name = label(kPromptName);
  const std::string hometown = label(kPromptHometown);
  struct Case {
    const char* input;
    std::string complaint;
  };
  const Case cases[] = {
      {"ab\x81\nok h e 1 2",
       name + std::string(kNotGbkText) + std::string(kPromptName)},
      {"ok \x1b[8m\nh e 1 2",
       hometown + std::string(kHasControl) + std::string(kPromptHometown)},
      // A word of exactly the widest field's 12 bytes was once stored
      // unjudged: a telephone number that turned the listing red.
      {"ok h e 1380\x1b[31m000\n1 2", label(kPromptPhone1) +
                                          std::string(kHasControl) +
                                          std::string(kPromptPhone1)},
      {"ok h e 1 13800138000\x81\n2", label(kPromptPhone2) +
                                          std::string(kNotGbkText) +
                                          std::string(kPromptPhone2)},
  };
  for (const Case& c : cases) {
    Book book;
    std::string out = add(book, c.input);
    ASSERT_EQ(1, book.count) << c.input;
    EXPECT_THAT(out, HasSubstr(c.complaint)) << c.input;
    EXPECT_STREQ("ok", book.slots[0].name) << c.input;
    EXPECT_STREQ("h", book.slots[0].hometown) << c.input;
  }
}

TEST(Getnewfri, WordsOfExactlyTheWidthFit) {
  Book book;
  std::string out = add(book,
                        "\xd5\xc5\xc8\xfd\xc0\xee\xcb\xc4x 123456789 "
                        "abcdefghi 123456789012 210987654321");
  ASSERT_EQ(1, book.count);
  EXPECT_STREQ("\xd5\xc5\xc8\xfd\xc0\xee\xcb\xc4x", book.slots[0].name);
  EXPECT_STREQ("123456789012", book.slots[0].phone1);
  EXPECT_STREQ("210987654321", book.slots[0].phone2);
  EXPECT_THAT(out, Not(HasSubstr(std::string(kTooLongName))));
}

TEST(Getnewfri, EndOfInputAddsNothing) {
  for (const char* input : {"", "a", "a h e 1", "a h e 1 0123456789012"}) {
    Book book({"x"});
    dialogue(input, [&](Console& console) {
      getnewfri(book.slots, &book.count, console);
      EXPECT_TRUE(console.ended()) << input;
    });
    EXPECT_EQ(1, book.count) << input;
  }
}

TEST(DelFri, DuplicateNamesGoLastFirst) {
  Book book({"a", "dup", "b", "dup"});
  book.slots[1] = makeContact("dup", "first");
  book.slots[3] = makeContact("dup", "second");
  EXPECT_THAT(find(book, "dup"), HasSubstr("second"));
  std::string out = del(book, "dup\n");
  EXPECT_EQ((Names{"a", "dup", "b"}), book.names());
  EXPECT_EQ(std::string(kAskDeleteName) + "\n" + std::string(kContact) + "dup" +
                std::string(kDeleted) + "\n",
            out);
  EXPECT_THAT(find(book, "dup"), HasSubstr("first"));
}

TEST(DelFri, NobodyOfThatNameLeavesTheTable) {
  // Too long, or no text: "abc" and a backspace, or a lone lead byte.
  const char* inputs[] = {"zz",         "ab",
                          "abcdefghij", "abcdefghijklmnopqrstuvwxyz",
                          "abc\x08",    "abc\x81"};
  for (const char* input : inputs) {
    Book book({"abc", "abcdefghi"});
    std::string out = del(book, input);
    EXPECT_EQ(
        std::string(kAskDeleteName) + "\n" + std::string(kNotFound) + "\n", out)
        << input;
    EXPECT_EQ((Names{"abc", "abcdefghi"}), book.names()) << input;
  }
}

TEST(FindFri, NameLongerThanAnyFieldFindsNobody) {
  // The first nine bytes of the word are a stored name.
  Book book({"abcdefghi"});
  EXPECT_EQ(std::string(kAskFindName) + "\n" + std::string(kNotFound) + "\n",
            find(book, "abcdefghiXYZ"));
  EXPECT_THAT(find(book, "abcdefghi"), HasSubstr("abcdefghi\t\t"));
}

TEST(FindFri, EmptyTableFindsNobody) {
  Book book;
  EXPECT_EQ(std::string(kAskFindName) + "\n" + std::string(kNotFound) + "\n",
            find(book, "a"));
}

TEST(Xiugaifri, KeepsNameAndPositionAndReplacesTheRest) {
  Book book({"a", "b", "c"});
  std::string out = change(book, "b town mail 111 222\n");
  ASSERT_EQ((Names{"a", "b", "c"}), book.names());
  const friend_list& b = book.slots[1];
  EXPECT_EQ((Names{"town", "mail", "111", "222"}),
            (Names{b.hometown, b.email, b.phone1, b.phone2}));
  EXPECT_EQ(std::string(kAskChangeName) + "\n" +
                std::string(kAskChangedContact) + std::string(kPromptName) +
                "b\n" + std::string(kPromptHometown) +
                std::string(kPromptEmail) + std::string(kPromptPhone1) +
                std::string(kPromptPhone2) + std::string(kContact) + "b" +
                std::string(kChanged) + "\n",
            out);
}

TEST(Xiugaifri, ChangesTheOneAddedLast) {
  Book book({"dup", "dup"});
  change(book, "dup t m 1 2");
  EXPECT_STREQ("home", book.slots[0].hometown);
  EXPECT_STREQ("t", book.slots[1].hometown);
}

TEST(Xiugaifri, TooLongFieldIsAskedAgain) {
  Book book({"a"});
  std::string out = change(book, "a 0123456789\nt m 1 2");
  EXPECT_THAT(out, HasSubstr(std::string(kTooLongHometown) +
                             std::string(kPromptHometown)));
  EXPECT_STREQ("t", book.slots[0].hometown);
  EXPECT_STREQ("2", book.slots[0].phone2);
}

TEST(Xiugaifri, NobodyOfThatName) {
  Book book({"a"});
  EXPECT_EQ(std::string(kAskChangeName) + "\n" + std::string(kNotFound) + "\n",
            change(book, "b t m 1 2"));
  EXPECT_STREQ("home", book.slots[0].hometown);
}

TEST(Getnewfri, ReadErrorLeavesTheContactOutAndAsksNoMore) {
  Book book;
  MemorySource source("ok h", SIZE_MAX, EIO);
  MemorySink sink;
  {
    Console console(source, sink);
    getnewfri(book.slots, &book.count, console);
  }
  EXPECT_EQ(0, book.count);
  EXPECT_EQ(std::string(kAskNewContact) + std::string(kPromptName) +
                std::string(kPromptHometown),
            sink.text);
}

}  // namespace
