#include "book/commands.h"

#include <cassert>

#include "book/text_rule.h"
#include "book/texts.h"

namespace {

// Says why `word` was refused for the field that `prompt` asks for, after the
// field's label, which is its prompt without the colon: too long for a field
// of `longest` bytes, or no text a field may hold.
void refuse(const Word& word, std::string_view prompt, size_t longest,
            Console& console) {
  assert(prompt.size() > kColon.size());
  console.write(prompt.substr(0, prompt.size() - kColon.size()));
  switch (word.problem) {
    case Word::Problem::kNone:
      assert(longest == 9 || longest == 12);
      console.write(longest == 9 ? kAtMost9Bytes : kAtMost12Bytes);
      break;
    case Word::Problem::kBadUtf8:
      console.write(kNotUtf8Text);
      break;
    case Word::Problem::kNoGbkForm:
      console.write(kHasNoGbkForm);
      break;
    case Word::Problem::kBrokenGbk:
      console.write(kNotGbkText);
      break;
    case Word::Problem::kControl:
      console.write(kHasControl);
      break;
  }
}

// Prompts for a field and reads a word into it, asking again while the word
// does not fit. A word is never cut: it is stored whole or not at all. A
// refused word takes the rest of its line with it: the words typed after it
// were meant for the fields after this one, and must not fill them now. Once
// the console has ended(), asks for nothing and leaves the field as it was.
template <size_t N>
void readField(std::string_view prompt, char (&field)[N], Console& console) {
  static_assert(N - 1 <= kLongestText, "a word keeps enough for any field");
  while (!console.ended()) {
    console.write(prompt);
    Word word = readWord(console, kLongestText);
    if (console.ended()) return;
    // A word longer than any field is refused for that, whatever it holds.
    if (word.problem == Word::Problem::kNone && word.length <= kLongestText) {
      word.problem = textProblem(word.view());
    }
    if (word.fits(longestText(field))) {
      copyField(field, word.view());
      return;
    }
    refuse(word, prompt, longestText(field), console);
    skipLine(console);
  }
}

// Reads the four fields after the name, each overwritten as soon as read.
void readDetails(friend_list& contact, Console& console) {
  readField(kPromptHometown, contact.hometown, console);
  readField(kPromptEmail, contact.email, console);
  readField(kPromptPhone1, contact.phone1, console);
  readField(kPromptPhone2, contact.phone2, console);
}

// Prompts with `ask` and reads the name sought, then ends the prompt's line.
Word askName(std::string_view ask, Console& console) {
  console.write(ask);
  Word name = readWord(console, kLongestText);
  if (!console.ended()) console.write("\n");
  return name;
}

// Position of the contact named `name`, or -1. A word longer than any name
// was kept only in part and can be nobody's; nor can one that is no text,
// since every name stored is text.
int positionOf(const friend_list* book, const int* count, const Word& name) {
  return name.fits(longestText(book->name))
             ? findIndex(book, count, name.c_str())
             : -1;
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
  readField(kPromptName, contact.name, console);
  readDetails(contact, console);
  if (console.ended()) return;
  ++*count;
  console.write("\n");
}

void findFri(const friend_list* book, const int* count, Console& console) {
  Word name = askName(kAskFindName, console);
  if (console.ended()) return;
  showone(book, positionOf(book, count, name), console);
}

void delFri(friend_list* book, int* count, Console& console) {
  Word name = askName(kAskDeleteName, console);
  if (console.ended()) return;
  int position = positionOf(book, count, name);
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
  Word name = askName(kAskChangeName, console);
  if (console.ended()) return;
  int position = positionOf(book, count, name);
  if (position == -1) {
    console.write(kNotFound);
  } else {
    friend_list& contact = book[position];
    console.write(kAskChangedContact);
    console.write(kPromptName);
    console.write(fieldText(contact.name));
    console.write("\n");
    readDetails(contact, console);
    if (console.ended()) return;
    console.write(kContact);
    console.write(name.view());
    console.write(kChanged);
  }
  console.write("\n");
}
