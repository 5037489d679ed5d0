// The contact record, described once: the struct that holds a contact, and
// kFields, which lists its fields in order with each one's label and width.
// Everything that handles a contact field by field walks kFields: reading a
// contact and changing one, the listing's header and rows, the refusals and
// their limits, the tests and the fuzzers' checks. A new field is a member of
// friend_list and a row of kFields; the compiler holds the two together.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "book/texts.h"

// One contact: zero-terminated GBK byte strings, back to back, each holding
// at most its width less one byte. A Chinese character takes two bytes, so 10
// bytes hold a name of four characters, or four and one letter.
struct friend_list {
  char name[10];
  char hometown[10];
  char email[10];
  char phone1[13];
  char phone2[13];
};

// One field of the record: its label (book/texts.h), which heads its column
// and makes its prompt, where it lies in a friend_list, and its width in
// bytes, the terminator's included.
struct Field {
  const Text* label;
  size_t offset;
  size_t width;

  // The most text it holds: one byte goes to the terminator.
  [[nodiscard]] constexpr size_t longest() const { return width - 1; }
};

// The fields in order. The first is the name, which finds a contact and
// stays as it is when the contact is changed.
#define ADDRBOOK_FIELD(member, label) \
  Field { &(label), offsetof(friend_list, member), sizeof(friend_list::member) }
inline constexpr Field kFields[] = {
    ADDRBOOK_FIELD(name, kLabelName),
    ADDRBOOK_FIELD(hometown, kLabelHometown),
    ADDRBOOK_FIELD(email, kLabelEmail),
    ADDRBOOK_FIELD(phone1, kLabelPhone1),
    ADDRBOOK_FIELD(phone2, kLabelPhone2),
};
#undef ADDRBOOK_FIELD
inline constexpr size_t kFieldCount = std::size(kFields);
inline constexpr const Field& kNameField = kFields[0];

namespace record {
// True when kFields names every byte of friend_list, in order, once: no
// member is left out of it, or listed twice or out of place.
constexpr bool fieldsCoverTheRecord() {
  size_t at = 0;
  for (const Field& field : kFields) {
    if (field.offset != at || field.width < 2) return false;
    at += field.width;
  }
  return at == sizeof(friend_list);
}

constexpr size_t longestOfAll() {
  return std::max_element(
             std::begin(kFields), std::end(kFields),
             [](const Field& a, const Field& b) { return a.width < b.width; })
      ->longest();
}
}  // namespace record
static_assert(record::fieldsCoverTheRecord(),
              "kFields lists friend_list's members in order, each once");
static_assert(kNameField.offset == offsetof(friend_list, name),
              "the name comes first");

// The most text any field holds, the widest field's: a word read for a field
// is kept that far, and judged by the text rule that far.
inline constexpr size_t kLongestText = record::longestOfAll();

// The bytes of `field` in `contact`.
inline char* bytesOf(friend_list& contact, const Field& field) {
  return reinterpret_cast<char*>(&contact) + field.offset;
}
inline const char* bytesOf(const friend_list& contact, const Field& field) {
  return reinterpret_cast<const char*>(&contact) + field.offset;
}

// The text of `field` in `contact`, up to its terminator. A loop rather than
// strnlen(): the compiler inlines it, with the row's copies, and a listing's
// calls into the C library go. In seven paired runs of
// `python3 bench/bench.py build --runs 21 --starts 300`, that took the long
// session's median from 5.4 to 4.5 times `cat`, within the bound of 5.
inline std::string_view fieldText(const friend_list& contact,
                                  const Field& field) {
  const char* bytes = bytesOf(contact, field);
  size_t length = 0;
  while (length < field.width && bytes[length] != '\0') ++length;
  return {bytes, length};
}

// Stores `text` in `field` of `contact`. Requires text.size() <= longest();
// a longer text would be cut.
inline void copyField(friend_list& contact, const Field& field,
                      std::string_view text) {
  assert(text.size() <= field.longest());
  char* bytes = bytesOf(contact, field);
  bytes[text.copy(bytes, field.longest())] = '\0';
}
