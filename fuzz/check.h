// What both fuzz targets check of a run's table, whatever bytes were typed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "book/table.h"

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

// A stored field ends in a zero byte within its width and holds at least one
// byte before it: a word is never empty. Gives its text.
template <size_t N>
std::string_view checkedField(const char (&field)[N]) {
  check(strnlen(field, N) < N, "a field has no zero byte within its width");
  check(field[0] != '\0', "a field is empty");
  return fieldText(field);
}

// The count stays within 0..kTableSize, and every occupied slot's fields are
// sound. Gives each contact's five texts to `visit(position, texts)`.
template <typename Visit>
void checkTable(const friend_list* book, int count, Visit visit) {
  check(count >= 0 && count <= kTableSize, "count left 0..30");
  for (int i = 0; i < count; ++i) {
    const friend_list& contact = book[i];
    const std::string_view texts[5] = {
        checkedField(contact.name), checkedField(contact.hometown),
        checkedField(contact.email), checkedField(contact.phone1),
        checkedField(contact.phone2)};
    visit(i, texts);
  }
}

// The longest text of each of the five fields, in order, from the record.
inline constexpr friend_list kRecord{};
inline constexpr size_t kLongest[5] = {
    longestText(kRecord.name), longestText(kRecord.hometown),
    longestText(kRecord.email), longestText(kRecord.phone1),
    longestText(kRecord.phone2)};
