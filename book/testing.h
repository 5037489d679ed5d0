// Small tables and a console over a string, for the book's tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "book/table.h"
#include "book/texts.h"
#include "io/memory_io.h"

inline friend_list makeContact(std::string_view name,
                               std::string_view phone1 = "123") {
  friend_list contact = {};
  copyField(contact.name, name);
  copyField(contact.hometown, "home");
  copyField(contact.email, "a@b");
  copyField(contact.phone1, phone1);
  copyField(contact.phone2, "456");
  return contact;
}

// A field's label: its prompt without the colon, as a refusal starts.
inline std::string label(std::string_view prompt) {
  return std::string(prompt.substr(0, prompt.size() - kColon.size()));
}

// A table and its count, filled with contacts named `names` in that order.
struct Book {
  explicit Book(std::initializer_list<std::string_view> names = {}) {
    for (std::string_view name : names) slots[count++] = makeContact(name);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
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
