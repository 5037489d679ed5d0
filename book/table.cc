#include "book/table.h"

#include <cassert>

#include "book/texts.h"

namespace {

// A field's text, as fieldText() gives it. With strnlen(), a row makes a call
// into the C library for each of its five fields, and its copies become calls
// too; this loop, which the compiler inlines with the copies, saves about a
// fifth of the long session's time. In seven paired runs of
// `python3 bench/bench.py build --runs 21 --starts 300`, with strnlen() and
// with this loop, the session's median went from 5.4 to 4.5 times `cat`,
// past the benchmark's bound of 5 without the loop and within it with it.
template <size_t N>
std::string_view rowText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return {field, length};
}

// A row is the five fields' texts with a two-tab gap between each and a line
// feed, put together here and written at once.
void printRow(const friend_list& contact, Console& console) {
  // Room for every field's whole width, four gaps of two tabs, a line feed.
  char row[sizeof(friend_list) + size_t{4} * 2 + 1];
  size_t length = 0;
  auto put = [&](std::string_view text) {
    length += text.copy(row + length, text.size());
  };
  put(rowText(contact.name));
  put("\t\t");
  put(rowText(contact.hometown));
  put("\t\t");
  put(rowText(contact.email));
  put("\t\t");
  put(rowText(contact.phone1));
  put("\t\t");
  put(rowText(contact.phone2));
  put("\n");
  console.write({row, length});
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
