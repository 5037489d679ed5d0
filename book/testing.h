// Small tables, contacts and a console over a string, for the book's tests.
// A test's contact is made of wordsFor(), which walks the record, so that the
// tests follow the record when a field is added or widened.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "book/record.h"
#include "book/table.h"
#include "book/texts.h"
#include "io/memory_io.h"

using Names = std::vector<std::string>;

// A contact's words, one for each field in the record's order: `name`, then
// `tag` and the field's number for each later field ("w1", "w2", ...), which
// fits any field.
inline Names wordsFor(std::string_view name, std::string_view tag = "w") {
  Names words{std::string(name)};
  for (size_t i = 1; i < kFieldCount; ++i) {
    words.push_back(std::string(tag) + std::to_string(i));
  }
  return words;
}

// `words` typed on one line, a space between each.
inline std::string typed(const Names& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line + "\n";
}

inline friend_list makeContact(std::string_view name,
                               std::string_view tag = "w") {
  friend_list contact = {};
  Names words = wordsFor(name, tag);
  for (size_t i = 0; i < kFieldCount; ++i) {
    copyField(contact, kFields[i], words[i]);
  }
  return contact;
}

// Every field's text of `contact`, in the record's order.
inline Names textsOf(const friend_list& contact) {
  Names texts;
  for (const Field& field : kFields) {
    texts.emplace_back(fieldText(contact, field));
  }
  return texts;
}

inline std::string labelOf(const Field& field) {
  return std::string(*field.label);
}
inline std::string promptOf(const Field& field) {
  return labelOf(field) + std::string(kColon);
}

// A table and its count, filled with contacts named `names` in that order.
struct Book {
  explicit Book(std::initializer_list<std::string_view> names = {}) {
    for (std::string_view name : names) slots[count++] = makeContact(name);
  }
  Names names() const {
    Names out;
    for (int i = 0; i < count; ++i) out.emplace_back(slots[i].name);
    return out;
  }
  friend_list slots[kTableSize] = {};
  int count = 0;
};

// Runs `command` with `input` typed, and gives what it printed.
template <typename Command>
std::string dialogue(std::string_view input, Command command) {
  MemorySource source(input);
  MemorySink sink;
  {
    Console console(source, sink);
    command(console);
  }
  return sink.text;
}
