// Runs the whole dialogue on arbitrary typed bytes, in memory, and checks
// after every run what must always hold:
// - the run ended, by choice 6 or at the end of input;
// - the count stayed within 0..kTableSize, and every occupied slot's fields
//   hold text (well-formed GBK, no control character) of at least one byte
//   and at most their width less one, and end in a zero byte (check.h);
// - the output stayed within a bound of the input read, so no input makes the
//   dialogue loop without reading;
// - every contact is what was typed for it, in its place, as a plain shadow
//   table kept here from the same bytes says.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/table.h"
#include "console/menu.h"
#include "console/texts.h"
#include "fuzz/check.h"
#include "io/console.h"
#include "io/memory_io.h"

namespace {

// The table as the rules say it must be, built from the typed bytes by a
// reading of its own: strings in a vector, no fixed widths.
class Shadow {
 public:
  explicit Shadow(std::string_view typed) : typed_(typed) {}

  // Plays the dialogue; true if it ended by choice 6.
  bool play() {
    for (;;) {
      std::string choice;
      if (!word(&choice)) return false;
      int n = choiceOf(choice);
      if (n == 6) return true;
      bool more = true;
      if (n == 1) more = add();
      if (n == 2 || n == 3 || n == 4) more = byName(n);
      // The pause takes two bytes, whatever they are.
      if (!more || at_ + 2 > typed_.size()) return false;
      at_ += 2;
    }
  }

  std::vector<std::array<std::string, 5>> book;

 private:
  static bool separator(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  bool word(std::string* out) {
    while (at_ < typed_.size() && separator(typed_[at_])) ++at_;
    if (at_ == typed_.size()) return false;
    size_t start = at_;
    while (at_ < typed_.size() && !separator(typed_[at_])) ++at_;
    *out = std::string(typed_.substr(start, at_ - start));
    return true;
  }

  // A choice is read as a number: a sign and digits, the rest of the word
  // left for later; a word with no such start is no choice (0).
  int choiceOf(const std::string& w) {
    size_t i = (w[0] == '+' || w[0] == '-') && w.size() > 1 && digit(w[1]);
    size_t digits = i;
    while (digits < w.size() && digit(w[digits])) ++digits;
    if (digits == i) return 0;
    // Give back what followed the digits.
    at_ -= w.size() - digits;
    long long value = 0;
    for (size_t k = i; k < digits; ++k) {
      value = value * 10 + (w[k] - '0');
      if (value > 2147483648LL) break;
    }
    if (w[0] == '-') value = -value;
    if (value > 2147483647LL || value < -2147483648LL) {
      at_ += w.size() - digits;  // too big: the whole word goes
      return 0;
    }
    return static_cast<int>(value);
  }

  // A field takes the first word that is text and fits it.
  bool field(size_t longest, std::string* out) {
    do {
      if (!word(out)) return false;
    } while (out->size() > longest || !isText(*out));
    return true;
  }

  bool add() {
    if (book.size() == static_cast<size_t>(kTableSize)) return true;
    std::array<std::string, 5> contact;
    for (size_t k = 0; k < 5; ++k) {
      if (!field(kLongest[k], &contact[k])) return false;
    }
    book.push_back(contact);
    return true;
  }

  bool byName(int choice) {
    std::string name;
    if (!word(&name)) return false;
    int found = -1;
    for (size_t i = 0; i < book.size(); ++i) {
      if (book[i][0] == name) found = static_cast<int>(i);
    }
    if (found == -1 || choice == 2) return true;
    if (choice == 3) {
      book.erase(book.begin() + found);
      return true;
    }
    // Fields are overwritten one by one, so a change cut short by the end
    // of input keeps what it had already read.
    std::array<std::string, 5>& contact = book[static_cast<size_t>(found)];
    std::string value;
    for (size_t k = 1; k < 5; ++k) {
      if (!field(kLongest[k], &value)) return false;
      contact[k] = value;
    }
    return true;
  }

  std::string_view typed_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view typed(reinterpret_cast<const char*>(data), size);
  MemorySource source(typed, 7);  // short reads, as from a person
  MemorySink sink;
  friend_list book[kTableSize] = {};
  int count = 0;
  bool ended = false;
  {
    Console console(source, sink);
    runMenu(book, &count, console);
    ended = console.ended();
  }

  check(ended || (sink.text.size() >= kGoodbye.size() &&
                  std::string_view(sink.text).substr(
                      sink.text.size() - kGoodbye.size()) == kGoodbye),
        "the run stopped with neither choice 6 nor the end of input");
  // The most one typed byte can print: a menu and a full listing.
  const size_t read = size - source.unread();
  check(sink.text.size() <= (read + 1) * 4096, "output outgrew input read");

  Shadow shadow(typed);
  check(shadow.play() == !ended, "the run ended differently from the rules");
  check(shadow.book.size() == static_cast<size_t>(count),
        "count differs from the contacts typed");
  checkTable(book, count, [&](int i, const std::string_view(&texts)[5]) {
    const auto& want = shadow.book[static_cast<size_t>(i)];
    for (size_t k = 0; k < 5; ++k) {
      check(texts[k] == want[k], "a field differs from what was typed");
    }
  });
  return 0;
}
