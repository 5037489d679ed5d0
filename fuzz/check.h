// What the dialogue's fuzz targets check of a run's table, whatever bytes were
// typed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "book/table.h"
#include "book/text_rule.h"
#include "io/words.h"

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

// True for text a field may hold, as the book's rule says (book/text_rule.h).
// The model's own statement of the rule (tests/facts.py) holds the rule to
// account in the transcripts and the random dialogues; here the fuzzers
// check that nothing but text is ever stored or handed on.
inline bool isText(std::string_view bytes) {
  return textProblem(bytes) == Word::Problem::kNone;
}

// A stored field ends in a zero byte within its width, holds at least one
// byte before it (a word is never empty), and is text. Gives its text.
inline std::string_view checkedField(const friend_list& contact,
                                     const Field& field) {
  const char* bytes = bytesOf(contact, field);
  check(strnlen(bytes, field.width) < field.width,
        "a field has no zero byte within its width");
  check(bytes[0] != '\0', "a field is empty");
  check(isText(fieldText(contact, field)), "a stored field is not text");
  return fieldText(contact, field);
}

// The count stays within 0..kTableSize, and every occupied slot's fields are
// sound. Gives each contact's texts, in the record's order, to
// `visit(position, texts)`.
template <typename Visit>
void checkTable(const friend_list* book, int count, Visit visit) {
  check(count >= 0 && count <= kTableSize, "count left 0..30");
  for (int i = 0; i < count; ++i) {
    std::string_view texts[kFieldCount];
    for (size_t f = 0; f < kFieldCount; ++f) {
      texts[f] = checkedField(book[i], kFields[f]);
    }
    visit(i, texts);
  }
}

// The words typed, split where the console splits them.
inline std::vector<std::string_view> wordsOf(std::string_view typed) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < typed.size()) {
    size_t start = at;
    while (at < typed.size() && !isSeparator(typed[at])) ++at;
    if (at > start) words.push_back(typed.substr(start, at - start));
    ++at;
  }
  return words;
}

// True when `text` is the end of one of `words`, or a whole one: a number read
// at the menu, or the pause, may take a word's first bytes.
inline bool endsOneOf(const std::vector<std::string_view>& words,
                      std::string_view text) {
  for (std::string_view w : words) {
    if (w.size() >= text.size() && w.substr(w.size() - text.size()) == text) {
      return true;
    }
  }
  return false;
}
