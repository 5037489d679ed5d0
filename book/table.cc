#include "book/table.h"

#include <cassert>
#include <cstring>

#include "book/texts.h"

namespace {

// The gap between two columns of the listing.
constexpr std::string_view kGap = "\t\t";

// The header is the fields' labels with the gap between each.
void printHeader(Console& console) {
  for (const Field& field : kFields) {
    if (&field != kFields) console.write(kGap);
    console.write(*field.label);
  }
  console.write("\n");
}

// A row is the fields' texts with the gap between each and a line feed, put
// together here and written at once.
void printRow(const friend_list& contact, Console& console) {
  // Room for every field's whole width, the gaps and a line feed.
  char row[sizeof(friend_list) + (kFieldCount - 1) * kGap.size() + 1];
  size_t length = 0;
  auto append = [&](std::string_view text) {
    length += text.copy(row + length, text.size());
  };
  for (const Field& field : kFields) {
    if (&field != kFields) append(kGap);
    append(fieldText(contact, field));
  }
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
    printHeader(console);
    printRow(book[position], console);
  }
  console.write("\n");
}

void showall(const friend_list* book, const int* count, Console& console) {
  assert(*count >= 0 && *count <= kTableSize);
  if (*count == 0) {
    console.write(kNoContacts);
  } else {
    printHeader(console);
    for (int i = 0; i < *count; ++i) printRow(book[i], console);
  }
  console.write("\n");
}

void removeContact(friend_list* book, int* count, int position) {
  assert(position >= 0 && position < *count && *count <= kTableSize);
  for (int i = position + 1; i < *count; ++i) book[i - 1] = book[i];
  --*count;
}
