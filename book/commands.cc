#include "book/commands.h"

#include <cassert>
#include <string>
#include <vector>

#include "book/text_rule.h"
#include "book/texts.h"

namespace {

// Says why `word` was refused for `field`, after the field's label: too long
// for it, with the most it holds, or no text a field may hold.
void refuse(const Word& word, const Field& field, Console& console) {
  console.write(*field.label);
  switch (word.problem) {
    case Word::Problem::kNone:
      console.write(kAtMost);
      console.write(std::to_string(field.longest()));
      console.write(kBytesThat);
      console.write(std::to_string(field.longest() / 2));
      console.write(kChineseCharacters);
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

// Prints the prompt for `field`: its label and a colon.
void prompt(const Field& field, Console& console) {
  console.write(*field.label);
  console.write(kColon);
}

// Prompts for a field and reads a word into it, asking again while the word
// does not fit. A word is never cut: it is stored whole or not at all. A
// refused word takes the rest of its line with it: the words typed after it
// were meant for the fields after this one, and must not fill them now. Once
// the console has ended(), asks for nothing and leaves the field as it was.
void readField(const Field& field, friend_list& contact, Console& console) {
  while (!console.ended()) {
    prompt(field, console);
    Word word = readWord(console, kLongestText);
    if (console.ended()) return;
    // A word longer than any field is refused for that, whatever it holds.
    if (word.problem == Word::Problem::kNone && word.length <= kLongestText) {
      word.problem = textProblem(word.view());
    }
    if (word.fits(field.longest())) {
      copyField(contact, field, word.view());
      return;
    }
    refuse(word, field, console);
    skipLine(console);
  }
}

// Reads the fields from the one at `first` on, each overwritten as soon as
// read.
void readFields(size_t first, friend_list& contact, Console& console) {
  for (size_t i = first; i < kFieldCount; ++i) {
    readField(kFields[i], contact, console);
  }
}

// The names of the contacts in the table, in its order: what Tab completes
// a name to at a terminal.
class StoredNames final : public GbkCompletions {
 public:
  StoredNames(const friend_list* book, const int* count)
      : book_(book), count_(*count) {}

  [[nodiscard]] std::vector<std::string> words() const override {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) {
      names.emplace_back(fieldText(book_[i], kNameField));
    }
    return names;
  }

 private:
  const friend_list* book_;
  int count_;
};

// Prompts with `ask` and reads the name sought, which Tab completes to a
// stored one, then ends the prompt's line.
Word askName(const Text& ask, const friend_list* book, const int* count,
             Console& console) {
  console.write(ask);
  StoredNames names(book, count);
  console.completeNextLineFrom(&names);
  Word name = readWord(console, kLongestText);
  console.completeNextLineFrom(nullptr);
  if (!console.ended()) console.write("\n");
  return name;
}

// Position of the contact named `name`, or -1. A word longer than any name
// was kept only in part and can be nobody's; nor can one that is no text,
// since every name stored is text.
int positionOf(const friend_list* book, const int* count, const Word& name) {
  return name.fits(kNameField.longest()) ? findIndex(book, count, name.c_str())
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
  readFields(0, contact, console);
  if (console.ended()) return;
  ++*count;
  console.write("\n");
}

void findFri(const friend_list* book, const int* count, Console& console) {
  Word name = askName(kAskFindName, book, count, console);
  if (console.ended()) return;
  showone(book, positionOf(book, count, name), console);
}

void delFri(friend_list* book, int* count, Console& console) {
  Word name = askName(kAskDeleteName, book, count, console);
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
  Word name = askName(kAskChangeName, book, count, console);
  if (console.ended()) return;
  int position = positionOf(book, count, name);
  if (position == -1) {
    console.write(kNotFound);
  } else {
    friend_list& contact = book[position];
    console.write(kAskChangedContact);
    prompt(kNameField, console);
    console.write(fieldText(contact, kNameField));
    console.write("\n");
    readFields(1, contact, console);
    if (console.ended()) return;
    console.write(kContact);
    console.write(name.view());
    console.write(kChanged);
  }
  console.write("\n");
}
