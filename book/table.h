// The contact record, the table of contacts, lookup by name and the listing.
//
// `main` owns the table, kTableSize slots and a count; these functions take it
// as a pointer to slot 0 and a pointer to the count, and keep nothing. Slots 0
// to count-1 hold the contacts in the order they were added.
#pragma once

#include <cassert>
#include <string_view>

#include "io/console.h"

constexpr int kTableSize = 30;

// One contact: five zero-terminated GBK byte strings, each holding at most its
// width less one byte. A Chinese character takes two bytes, so 10 bytes hold a
// name of four characters, or four and one letter.
struct friend_list {
  char name[10];
  char hometown[10];
  char email[10];
  char phone1[13];
  char phone2[13];
};
static_assert(sizeof(friend_list) == 56, "the five fields lie back to back");

// The most text any field holds, the telephone numbers': a word read for a
// field is kept that far, and judged by the text rule that far.
constexpr size_t kLongestText = sizeof(friend_list::phone1) - 1;
static_assert(sizeof(friend_list::name) - 1 <= kLongestText &&
                  sizeof(friend_list::hometown) - 1 <= kLongestText &&
                  sizeof(friend_list::email) - 1 <= kLongestText &&
                  sizeof(friend_list::phone2) - 1 <= kLongestText,
              "kLongestText is the widest field's");

// Longest text a field of `N` bytes holds: one byte goes to the terminator.
template <size_t N>
constexpr size_t longestText(const char (&/*field*/)[N]) {
  return N - 1;
}

// Stores `text` in a field of `N` bytes. Requires text.size() < N.
template <size_t N>
void copyField(char (&field)[N], std::string_view text) {
  assert(text.size() < N);
  text.copy(field, N - 1);
  field[text.size()] = '\0';
}

// The text of a field, up to its terminator. A loop rather than strnlen():
// the compiler inlines it, with the row's copies, and a listing's five
// calls into the C library go. In seven paired runs of
// `python3 bench/bench.py build --runs 21 --starts 300`, that took the long
// session's median from 5.4 to 4.5 times `cat`, within the bound of 5.
template <size_t N>
std::string_view fieldText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return {field, length};
}

// Position of the contact whose name equals `name` byte for byte; with several
// such contacts, the one added last. -1 when none has it. Prints nothing.
// Requires 0 <= *count <= kTableSize.
int findIndex(const friend_list* book, const int* count, const char* name);

// Prints the listing header and the row of the contact at `position`, or
// kNotFound when `position` is -1; then an empty line.
void showone(const friend_list* book, int position, Console& console);

// Prints the listing header and every contact's row in the order added, or
// kNoContacts when there are none; then an empty line.
void showall(const friend_list* book, const int* count, Console& console);

// Takes the contact at `position` out: each later contact moves down one slot,
// whole, so the rest keep their order; *count shrinks by one.
// Requires 0 <= position < *count.
void removeContact(friend_list* book, int* count, int position);
