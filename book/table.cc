#include "book/table.h"

#include <cassert>
#include <cstring>
#include <string>
#include <utility>

#include "book/texts.h"

namespace {

// The gap between two columns of the listing.
constexpr std::string_view kGap = "\t\t";

// The header is the fields' labels with the gap between each, put together
// once, as the labels are the same for the whole run: a text of its own.
void printHeader(Console& console) {
  static const std::string bytes = [] {
    std::string text;
    for (const Field& field : kFields) {
      if (&field != kFields) text += kGap;
      text += *field.label;
    }
    return text + "\n";
  }();
  static const Text header(bytes);
  console.write(header);
}

// Puts field I of `contact` into `row` at `length`, and the gap after it
// unless it is the last. The field goes in whole, its width known when this
// is compiled, and `length` moves past its text only: a copy of a fixed size
// is inlined, where one of the text's own length calls memcpy. In a
// callgrind count of a 20,000-command session that took the rows from 54.7
// to 21.4 million instructions, and the long session of
// `python3 bench/bench.py build --runs 21 --starts 300` from 4.3-5.0 times
// `cat` to 2.6-2.9.
template <size_t I>
void appendField(const friend_list& contact, char* row, size_t& length) {
  constexpr Field kField = kFields[I];
  std::memcpy(row + length, bytesOf(contact, kField), kField.width);
  length += fieldText(contact, kField).size();
  if constexpr (I + 1 < kFieldCount) {
    std::memcpy(row + length, kGap.data(), kGap.size());
    length += kGap.size();
  }
}

template <size_t... I>
size_t appendFields(const friend_list& contact, char* row,
                    std::index_sequence<I...> /*fields*/) {
  size_t length = 0;
  (appendField<I>(contact, row, length), ...);
  return length;
}

// A row is the fields' texts with the gap between each and a line feed, put
// together here and written at once.
void printRow(const friend_list& contact, Console& console) {
  // Room for every field's whole width, the gaps and a line feed: each
  // field goes in whole, after no more than the widths and gaps before it.
  char row[sizeof(friend_list) + (kFieldCount - 1) * kGap.size() + 1];
  size_t length =
      appendFields(contact, row, std::make_index_sequence<kFieldCount>());
  row[length++] = '\n';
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
