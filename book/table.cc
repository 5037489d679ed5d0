#include "book/table.h"

#include <cassert>

#include "console/texts.h"

namespace {

// A row is at most the five fields' widths, four two-tab gaps and the line
// feed.
constexpr size_t kGapCount = 4;
constexpr size_t kRowRoom = sizeof(friend_list) + kGapCount * 2 + 1;

// Appends a field's text at `at`. The whole field is copied, a fixed size the
// compiler turns into a few moves, and only its text is kept: what follows
// overwrites the rest.
template <size_t N>
char* putField(char* at, const char (&field)[N]) {
  std::memcpy(at, field, N);
  return at + fieldLength(field);
}

char* putGap(char* at) {
  at[0] = '\t';
  at[1] = '\t';
  return at + 2;
}

// The listing's hot path: the row is put together from its fields, with no
// formatting, straight in the output buffer.
void printRow(const friend_list& contact, Console& console) {
  static_assert(kRowRoom <= Console::kClaimMax, "a row fits a claim");
  char* at = putField(console.claim(), contact.name);
  at = putField(putGap(at), contact.hometown);
  at = putField(putGap(at), contact.email);
  at = putField(putGap(at), contact.phone1);
  at = putField(putGap(at), contact.phone2);
  *at++ = '\n';
  console.commit(at);
}

}  // namespace

int findIndex(const friend_list* book, const int* count, const char* name) {
  assert(*count >= 0 && *count <= kTableSize);
  // No early exit: the last match wins, so a later contact of the same name
  // hides the earlier one until it is deleted.
  int found = -1;
  for (int i = 0; i < *count; ++i) {
    if (std::strcmp(book[i].name, name) == 0) found = i;
  }
  return found;
}

void showone(const friend_list* book, int position, Console& console) {
  if (position == -1) {
    console.write(kNotFound);
  } else {
    console.write(kListHeader);
    printRow(book[position], console);
  }
  console.write("\n");
}

void showall(const friend_list* book, const int* count, Console& console) {
  assert(*count >= 0 && *count <= kTableSize);
  if (*count == 0) {
    console.write(kNoContacts);
  } else {
    console.write(kListHeader);
    for (int i = 0; i < *count; ++i) printRow(book[i], console);
  }
  console.write("\n");
}

void removeContact(friend_list* book, int* count, int position) {
  assert(position >= 0 && position < *count && *count <= kTableSize);
  for (int i = position + 1; i < *count; ++i) book[i - 1] = book[i];
  --*count;
}
