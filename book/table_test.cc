#include "book/table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "book/testing.h"
#include "book/text_rule.h"
#include "book/texts.h"

namespace {

TEST(FindIndex, MatchesWholeNamesByteForByteAndTheLastWins) {
  Book book({"wang", "li", "Wang", "li", "\xd5\xc5\xc8\xfd"});
  struct Case {
    const char* name;
    int want;
  };
  const Case cases[] = {
      {"wang", 0},      {"Wang", 2}, {"WANG", -1}, {"wan", -1},
      {"wangw", -1},    {"li", 3},   {"", -1},     {"\xd5\xc5\xc8\xfd", 4},
      {"\xd5\xc5", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, findIndex(book.slots, &book.count, c.name)) << c.name;
  }
}

TEST(FindIndex, EmptyTableFindsNobody) {
  Book book;
  EXPECT_EQ(-1, findIndex(book.slots, &book.count, "wang"));
}

TEST(FindIndex, LooksOnlyAtOccupiedSlots) {
  Book book({"a", "b", "c"});
  book.count = 2;  // "c" is left over in a free slot
  EXPECT_EQ(-1, findIndex(book.slots, &book.count, "c"));
}

TEST(RemoveContact, KeepsTheOthersInOrder) {
  struct Case {
    int position;
    Names want;
  };
  const Case cases[] = {{0, {"b", "c"}}, {1, {"a", "c"}}, {2, {"a", "b"}}};
  for (const Case& c : cases) {
    Book book({"a", "b", "c"});
    removeContact(book.slots, &book.count, c.position);
    EXPECT_EQ(c.want, book.names()) << c.position;
  }
}

TEST(RemoveContact, MovesWholeRecords) {
  Book book({"a", "b"});
  book.slots[1] = makeContact("b", "moved");
  removeContact(book.slots, &book.count, 0);
  EXPECT_EQ(0,
            std::memcmp(&book.slots[0], &book.slots[1], sizeof(friend_list)));
  EXPECT_EQ(1, book.count);
}

TEST(RemoveContact, OnlyContactLeavesAnEmptyTable) {
  Book book({"a"});
  removeContact(book.slots, &book.count, 0);
  EXPECT_EQ(0, book.count);
}

// `texts` as the listing puts them: two tabs between each, a line feed.
std::string rowOf(const Names& texts) {
  std::string row;
  for (const std::string& text : texts)
    row += (row.empty() ? "" : "\t\t") + text;
  return row + "\n";
}

// Every field as full as it gets prints whole, under a header of the
// fields' labels.
TEST(ShowAll, PrintsFullFieldsWithTabsBetween) {
  Book book({"\xd5\xc5\xc8\xfd", "li"});
  Names labels;
  Names full;
  for (const Field& field : kFields) {
    labels.push_back(labelOf(field));
    full.emplace_back(field.longest(), 'x');
    copyField(book.slots[1], field, full.back());
  }
  std::string out = dialogue(
      "", [&](Console& console) { showall(book.slots, &book.count, console); });
  EXPECT_EQ(
      rowOf(labels) + rowOf(wordsFor("\xd5\xc5\xc8\xfd")) + rowOf(full) + "\n",
      out);
}

TEST(ShowAll, EmptyTableHasNoHeader) {
  Book book;
  std::string out = dialogue(
      "", [&](Console& console) { showall(book.slots, &book.count, console); });
  EXPECT_EQ(std::string(kNoContacts) + "\n", out);
}

TEST(ShowOne, NotFoundHasNoHeader) {
  Book book({"a"});
  std::string out =
      dialogue("", [&](Console& console) { showone(book.slots, -1, console); });
  EXPECT_EQ(std::string(kNotFound) + "\n", out);
}

TEST(TextProblem, WellFormedGbkWithNoControlCharacterIsText) {
  using P = Word::Problem;
  struct Case {
    std::string_view gbk;
    P want;
  };
  const Case cases[] = {
      // The ends of the lead and trail ranges, and the bytes below them.
      {"ab", P::kNone},
      {"\x81\x40", P::kNone},
      {"\x81\x7e", P::kNone},
      {"\x81\x80", P::kNone},
      {"\xfe\xfe", P::kNone},
      {"\xfe\x40x", P::kNone},
      {"\x80", P::kNone},  // the euro sign of code page 936
      {"~ !", P::kNone},
      // Broken GBK.
      {"ab\x81", P::kBrokenGbk},    // a lead byte at the word's end
      {"ab\xfe", P::kBrokenGbk},    // the last lead byte, at the end too
      {"\xd5", P::kBrokenGbk},      // one alone
      {"\x81\x39", P::kBrokenGbk},  // a trail byte below 0x40
      {"\x81\x7f", P::kBrokenGbk},  // or 0x7F
      {"\xd5\xff", P::kBrokenGbk},  // or 0xFF
      {"\xd5\x1b", P::kBrokenGbk},  // a control character is no trail
      {"a\xff", P::kBrokenGbk},     // 0xFF is never GBK
      // Control characters.
      {"\x1b[D", P::kControl},  // an arrow key
      {"ab\x08", P::kControl},  // backspace
      {"\x7f", P::kControl},    // DEL
      {"\x01", P::kControl},
      {"x\x1f", P::kControl},
      {"\x0e", P::kControl},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, textProblem(c.gbk)) << testing::PrintToString(c.gbk);
  }
}

}  // namespace
