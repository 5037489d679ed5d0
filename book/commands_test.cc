#include "book/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "book/testing.h"
#include "book/texts.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A word one byte too long for `field`.
std::string tooLongFor(const Field& field) {
  return std::string(field.longest() + 1, '0');
}

// The answer to a word too long for `field`: its label, then the most bytes
// it holds and the Chinese characters they make.
std::string refusalOf(const Field& field) {
  return labelOf(field) + std::string(kAtMost) +
         std::to_string(field.longest()) + std::string(kBytesThat) +
         std::to_string(field.longest() / 2) + std::string(kChineseCharacters);
}

// Every field's prompt from the one at `first` on, one after another.
std::string promptsFrom(size_t first) {
  std::string prompts;
  for (size_t i = first; i < kFieldCount; ++i) prompts += promptOf(kFields[i]);
  return prompts;
}

// `words` typed with `word` on a line of its own in place of words[at],
// and the rest on the line after: a refusal takes the rest of the line.
std::string typedWithAt(const Names& words, size_t at, std::string_view word) {
  Names first(words.begin(), words.begin() + static_cast<ptrdiff_t>(at));
  first.emplace_back(word);
  return typed(first) +
         typed(Names(words.begin() + static_cast<ptrdiff_t>(at), words.end()));
}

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
  std::string out =
      add(book, tooLongFor(kNameField) + " " + typed(wordsFor("a")) +
                    typed(wordsFor("b", "v")));
  ASSERT_EQ((Names{"b"}), book.names());
  EXPECT_EQ(wordsFor("b", "v"), textsOf(book.slots[0]));
  EXPECT_THAT(out, HasSubstr(refusalOf(kNameField) + promptOf(kNameField) +
                             promptOf(kFields[1])));
}

TEST(Getnewfri, AddsAfterTheOthersFromOneLine) {
  Book book({"a"});
  std::string out = add(book, typed(wordsFor("b", "v")));
  ASSERT_EQ((Names{"a", "b"}), book.names());
  EXPECT_EQ(wordsFor("b", "v"), textsOf(book.slots[1]));
  // Every prompt still shows, one after another on the line.
  EXPECT_EQ(std::string(kAskNewContact) + promptsFrom(0) + "\n", out);
}

TEST(Getnewfri, ThirtiethFitsAndThirtyFirstIsRefused) {
  Book book = fullTable();
  book.count = kTableSize - 1;
  add(book, typed(wordsFor("last")));
  ASSERT_EQ(kTableSize, book.count);
  EXPECT_STREQ("last", book.slots[kTableSize - 1].name);

  Book before = book;
  std::string out = add(book, typed(wordsFor("extra")));
  EXPECT_EQ(std::string(kBookFull) + "\n", out);  // asks for nothing
  EXPECT_EQ(0, std::memcmp(before.slots, book.slots, sizeof book.slots));
  EXPECT_EQ(kTableSize, book.count);
}

// Each field, one byte past its width, is refused naming its own limit and
// asked again; the words after it, on the next line, fill the rest.
TEST(Getnewfri, WordTooLongForItsFieldIsAskedAgain) {
  const Names words = wordsFor("ok");
  for (size_t i = 0; i < kFieldCount; ++i) {
    const Field& field = kFields[i];
    Book book;
    std::string out = add(book, typedWithAt(words, i, tooLongFor(field)));
    ASSERT_EQ(1, book.count) << labelOf(field);
    EXPECT_THAT(out, HasSubstr(refusalOf(field) + promptOf(field)))
        << labelOf(field);
    EXPECT_EQ(words, textsOf(book.slots[0])) << labelOf(field);
  }
}

TEST(Getnewfri, FiveChineseCharactersAreTooLongForAName) {
  Book book;
  std::string out = add(book, "\xd5\xc5\xc8\xfd\xc0\xee\xcb\xc4\xcd\xf5\n" +
                                  typed(wordsFor("ok")));
  EXPECT_EQ((Names{"ok"}), book.names());
  EXPECT_THAT(out, HasSubstr(refusalOf(kNameField) + promptOf(kNameField)));
}

TEST(Getnewfri, WordThatIsNoTextIsAskedAgainNamingTheField) {
  // The widest field, and a word as long as it holds with a control
  // character inside: a word of exactly the widest field's length was once
  // stored unjudged, a telephone number that turned the listing red.
  size_t widest = 0;
  for (size_t i = 0; i < kFieldCount; ++i) {
    if (kFields[i].longest() == kLongestText) widest = i;
  }
  std::string red = "1380\x1b[31m";
  red.resize(kLongestText, '0');
  // And a word as long as the last field holds, ending in a lone lead byte.
  const size_t last = kFieldCount - 1;
  std::string broken(kFields[last].longest() - 1, '1');
  broken += '\x81';
  struct Case {
    size_t field;
    std::string word;
    std::string_view why;
  };
  const Case cases[] = {
      {0, "ab\x81", kNotGbkText},
      {1, "\x1b[8m", kHasControl},
      {widest, red, kHasControl},
      {last, broken, kNotGbkText},
  };
  const Names words = wordsFor("ok");
  for (const Case& c : cases) {
    const Field& field = kFields[c.field];
    Book book;
    std::string out = add(book, typedWithAt(words, c.field, c.word));
    ASSERT_EQ(1, book.count) << c.word;
    EXPECT_THAT(
        out, HasSubstr(labelOf(field) + std::string(c.why) + promptOf(field)))
        << c.word;
    EXPECT_EQ(words, textsOf(book.slots[0])) << c.word;
  }
}

TEST(Getnewfri, WordsOfExactlyTheWidthFit) {
  // A name of four Chinese characters and a letter, and every other field
  // as full as it gets.
  Names words{"\xd5\xc5\xc8\xfd\xc0\xee\xcb\xc4x"};
  for (size_t i = 1; i < kFieldCount; ++i) {
    words.emplace_back(kFields[i].longest(), static_cast<char>('0' + i));
  }
  Book book;
  std::string out = add(book, typed(words));
  ASSERT_EQ(1, book.count);
  EXPECT_EQ(words, textsOf(book.slots[0]));
  EXPECT_THAT(out, Not(HasSubstr(std::string(kAtMost))));
}

TEST(Getnewfri, EndOfInputAddsNothing) {
  Names words = wordsFor("a");
  words.pop_back();
  const std::string allButTheLast = typed(words);
  const std::string inputs[] = {
      "", "a", allButTheLast,
      allButTheLast + tooLongFor(kFields[kFieldCount - 1])};
  for (const std::string& input : inputs) {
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
  std::string out = change(book, typed(wordsFor("b", "v")));
  ASSERT_EQ((Names{"a", "b", "c"}), book.names());
  EXPECT_EQ(wordsFor("b", "v"), textsOf(book.slots[1]));
  EXPECT_EQ(std::string(kAskChangeName) + "\n" +
                std::string(kAskChangedContact) + promptOf(kNameField) + "b\n" +
                promptsFrom(1) + std::string(kContact) + "b" +
                std::string(kChanged) + "\n",
            out);
}

TEST(Xiugaifri, ChangesTheOneAddedLast) {
  Book book({"dup", "dup"});
  change(book, typed(wordsFor("dup", "t")));
  EXPECT_EQ(wordsFor("dup"), textsOf(book.slots[0]));
  EXPECT_EQ(wordsFor("dup", "t"), textsOf(book.slots[1]));
}

TEST(Xiugaifri, TooLongFieldIsAskedAgain) {
  Book book({"a"});
  std::string out =
      change(book, typedWithAt(wordsFor("a", "t"), 1, tooLongFor(kFields[1])));
  EXPECT_THAT(out, HasSubstr(refusalOf(kFields[1]) + promptOf(kFields[1])));
  EXPECT_EQ(wordsFor("a", "t"), textsOf(book.slots[0]));
}

TEST(Xiugaifri, NobodyOfThatName) {
  Book book({"a"});
  EXPECT_EQ(std::string(kAskChangeName) + "\n" + std::string(kNotFound) + "\n",
            change(book, typed(wordsFor("b", "t"))));
  EXPECT_EQ(wordsFor("a"), textsOf(book.slots[0]));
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
  EXPECT_EQ(
      std::string(kAskNewContact) + promptOf(kFields[0]) + promptOf(kFields[1]),
      sink.text);
}

}  // namespace
