#include "book/table.h"

#include <cassert>

#include "console/texts.h"

namespace {

constexpr std::string_view kColumnGap = "\t\t";

// Copies the row together from its fields, with no formatting.
void printRow(const friend_list& contact, Console& console) {
  console.write(fieldText(contact.name));
  console.write(kColumnGap);
  console.write(fieldText(contact.hometown));
  console.write(kColumnGap);
  console.write(fieldText(contact.email));
  console.write(kColumnGap);
  console.write(fieldText(contact.phone1));
  console.write(kColumnGap);
  console.write(fieldText(contact.phone2));
  console.write("\n");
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
