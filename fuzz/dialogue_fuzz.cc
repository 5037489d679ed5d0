// Runs the whole dialogue on arbitrary typed bytes, in memory, and checks
// after every run what must always hold:
// - the run ended, by choice 6 or at the end of input;
// - the count stayed within 0..kTableSize, and every occupied slot's fields
//   hold text (well-formed GBK, no control character) of at least one byte
//   and at most their width less one, and end in a zero byte (check.h);
// - the output stayed within a bound of the input read, so no input makes the
//   dialogue loop without reading;
// - every stored field is a word typed, or the end of one: nothing is cut,
//   joined or made up. Which word lands in which field, and in what order,
//   the model's random dialogues and the transcripts check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "book/table.h"
#include "console/menu.h"
#include "console/texts.h"
#include "fuzz/check.h"
#include "io/console.h"
#include "io/memory_io.h"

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

  const std::string_view goodbye = kGoodbye;
  check(ended || (sink.text.size() >= goodbye.size() &&
                  std::string_view(sink.text).substr(
                      sink.text.size() - goodbye.size()) == goodbye),
        "the run stopped with neither choice 6 nor the end of input");
  // The most one typed byte can print: a menu and a full listing.
  const size_t read = size - source.unread();
  check(sink.text.size() <= (read + 1) * 4096, "output outgrew input read");

  const auto typedWords = wordsOf(typed);
  checkTable(book, count, [&](int, const auto& texts) {
    for (std::string_view text : texts) {
      check(endsOneOf(typedWords, text),
            "a stored field is neither a word typed nor the end of one");
    }
  });
  return 0;
}
