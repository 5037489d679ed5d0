#include "book/commands.h"

#include <cassert>

#include "console/texts.h"

namespace {

// Says why `word` was refused for the field that `prompt` asks for: too long,
// with `tooLong`, or with no GBK form, after the field's label, which is its
// prompt without the colon.
void refuse(const Word& word, std::string_view prompt, std::string_view tooLong,
            Console& console) {
  if (word.problem == Word::Problem::kNone) {
    console.write(tooLong);
    return;
  }
  assert(prompt.size() > kColon.size());
  console.write(prompt.substr(0, prompt.size() - kColon.size()));
  console.write(word.problem == Word::Problem::kNotUtf8 ? kNotUtf8 : kNotGbk);
}

// Prompts for a field and reads a word into it, asking again while the word
// does not fit. A word is never cut: it is stored whole or not at all. False
// at end of input, with the field as it was.
template <size_t N>
bool readField(std::string_view prompt, std::string_view tooLong,
               char (&field)[N], Console& console) {
  static_assert(N - 1 <= Word::kKept, "a word keeps enough for any field");
  Word word;
  for (;;) {
    console.write(prompt);
    if (!readWord(console, &word)) return false;
    if (word.fits(longestText(field))) break;
    refuse(word, prompt, tooLong, console);
  }
  copyField(field, word.view());
  return true;
}

// Reads the four fields after the name, each overwritten as soon as read.
bool readDetails(friend_list& contact, Console& console) {
  return readField(kPromptHometown, kTooLongHometown, contact.hometown,
                   console) &&
         readField(kPromptEmail, kTooLongEmail, contact.email, console) &&
         readField(kPromptPhone1, kTooLongPhone1, contact.phone1, console) &&
         readField(kPromptPhone2, kTooLongPhone2, contact.phone2, console);
}

// Prompts with `ask`, reads the name sought and looks it up. A word longer
// than any name was kept only in part and can be nobody's, nor can one with
// no GBK form. False at end of input.
bool askPosition(std::string_view ask, const friend_list* book,
                 const int* count, Word* name, int* position,
                 Console& console) {
  console.write(ask);
  if (!readWord(console, name)) return false;
  console.write("\n");
  *position = name->fits(longestText(book->name))
                  ? findIndex(book, count, name->text())
                  : -1;
  return true;
}

}  // namespace

void getnewfri(friend_list* book, int* count, Console& console) {
  assert(*count >= 0 && *count <= kTableSize);
  if (*count == kTableSize) {
    console.write(kBookFull);
    console.write("\n");
    return;
  }
  // Fields go straight into the first free slot, which counts as taken only
  // once all five are in.
  friend_list& contact = book[*count];
  console.write(kAskNewContact);
  if (!readField(kPromptName, kTooLongName, contact.name, console) ||
      !readDetails(contact, console)) {
    return;
  }
  ++*count;
  console.write("\n");
}

void findFri(const friend_list* book, const int* count, Console& console) {
  Word name;
  int position = -1;
  if (!askPosition(kAskFindName, book, count, &name, &position, console)) {
    return;
  }
  showone(book, position, console);
}

void delFri(friend_list* book, int* count, Console& console) {
  Word name;
  int position = -1;
  if (!askPosition(kAskDeleteName, book, count, &name, &position, console)) {
    return;
  }
  if (position == -1) {
    console.write(kNotFound);
  } else {
    removeContact(book, count, position);
    console.write(kContact);
    console.write(name.view());
    console.write(kDeleted);
  }
  console.write("\n");
}

void xiugaifri(friend_list* book, const int* count, Console& console) {
  Word name;
  int position = -1;
  if (!askPosition(kAskChangeName, book, count, &name, &position, console)) {
    return;
  }
  if (position == -1) {
    console.write(kNotFound);
  } else {
    friend_list& contact = book[position];
    console.write(kAskChangedContact);
    console.write(kPromptName);
    console.write(fieldText(contact.name));
    console.write("\n");
    if (!readDetails(contact, console)) return;
    console.write(kContact);
    console.write(name.view());
    console.write(kChanged);
  }
  console.write("\n");
}
