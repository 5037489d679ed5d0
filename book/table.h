// The contact record, the table of contacts, lookup by name and the listing.
//
// `main` owns the table, kTableSize slots and a count; these functions take it
// as a pointer to slot 0 and a pointer to the count, and keep nothing. Slots 0
// to count-1 hold the contacts in the order they were added.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/io.h"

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

namespace detail {

// Index of the lowest zero byte of `word`, or 8 when it has none. The
// classic test below sets the top bit of every zero byte, and may set it in
// bytes above the first zero but never below it, so the lowest bit is exact;
// the multiplication moves that bit's byte number into the top byte. No
// branch: field lengths vary row by row, and a mispredicted branch costs more
// than the whole sum.
inline size_t firstZeroByte(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kTops = 0x8080808080808080;
  uint64_t zeros = (word - kOnes) & ~word & kTops;
  uint64_t lowest = zeros & (~zeros + 1);
  auto index = static_cast<size_t>(((lowest >> 7) * 0x0001020304050607) >> 56);
  return zeros == 0 ? 8 : index;
}

// The 8 bytes at `p` as a little-endian number, whatever the machine's byte
// order; compilers make this one load.
inline uint64_t loadLittleEndian(const char* p) {
  auto byte = [p](int i) {
    return static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  };
  return byte(0) | byte(1) | byte(2) | byte(3) | byte(4) | byte(5) | byte(6) |
         byte(7);
}

}  // namespace detail

// Length of a field's text: the listing's hot path, so found without a loop
// over the bytes. A field of 10 or 13 bytes is read as two overlapping 8-byte
// words, its first 8 bytes and its last 8. Requires a zero byte in the field.
template <size_t N>
size_t fieldLength(const char (&field)[N]) {
  static_assert(N >= 8 && N <= 16, "two 8-byte words cover the field");
  size_t inHead = detail::firstZeroByte(detail::loadLittleEndian(field));
  size_t inTail =
      N - 8 + detail::firstZeroByte(detail::loadLittleEndian(field + N - 8));
  return inHead < 8 ? inHead : inTail;
}

// The text of a field, up to its terminator.
template <size_t N>
std::string_view fieldText(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

// Position of the contact whose name equals `name` byte for byte; with several
// such contacts, the one added last. -1 when none has it. Prints nothing.
// Requires 0 <= *count <= kTableSize.
int findIndex(const friend_list* book, const int* count, const char* name);

// Prints the listing header and the row of the contact at `position`, or
// "查无此人！" when `position` is -1; then an empty line.
void showone(const friend_list* book, int position, Console& console);

// Prints the listing header and every contact's row in the order added, or
// "无任何联系人信息！" when there are none; then an empty line.
void showall(const friend_list* book, const int* count, Console& console);

// Takes the contact at `position` out: each later contact moves down one slot,
// whole, so the rest keep their order; *count shrinks by one.
// Requires 0 <= position < *count.
void removeContact(friend_list* book, int* count, int position);
