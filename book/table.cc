#include "book/table.h"

#include <cassert>
#include <cstring>

#include "book/texts.h"

namespace {

// A row is the five fields' texts with a two-tab gap between each and a line
// feed, put together here and written at once.
void printRow(const friend_list& contact, Console& console) {
  // Room for every field's whole width, four gaps of two tabs, a line feed.
  char row[sizeof(friend_list) + size_t{4} * 2 + 1];
  size_t length = 0;
  auto append = [&](std::string_view text) {
    length += text.copy(row + length, text.size());
  };
  append(fieldText(contact.name));
  append("\t\t");
  append(fieldText(contact.hometown));
  append("\t\t");
  append(fieldText(contact.email));
  append("\t\t");
  append(fieldText(contact.phone1));
  append("\t\t");
  append(fieldText(contact.phone2));
  append("\n");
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
