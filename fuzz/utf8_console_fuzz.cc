// Runs the whole dialogue of a UTF-8 console on arbitrary typed bytes and
// checks after every run that nothing garbled got in or out:
// - the count stayed within 0..kTableSize, and every occupied slot's fields
//   hold text (well-formed GBK, no control character) of at least one byte
//   and at most their width less one, and end in a zero byte (check.h);
// - every stored field is valid GBK, whatever bytes were typed, and is the
//   GBK form of a word typed, or of the end of one (a number read at the menu
//   or the pause can take a word's first bytes): no character went missing.
// - everything printed is valid UTF-8.
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/table.h"
#include "console/menu.h"
#include "fuzz/check.h"
#include "io/console.h"
#include "io/memory_io.h"

namespace {

// `text` converted by `cd`, or nullopt when it is not valid in the encoding
// that `cd` converts from.
std::optional<std::string> convert(iconv_t cd, std::string_view text) {
  std::string in(text);
  std::string out(4 * in.size() + 4, '\0');
  char* inAt = in.data();
  size_t inLeft = in.size();
  char* outAt = out.data();
  size_t outLeft = out.size();
  bool ok =
      iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::optional<std::string> fromGbk(std::string_view text) {
  static iconv_t cd = iconv_open("UTF-8", "GBK");
  return convert(cd, text);
}

bool isUtf8(std::string_view text) {
  static iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  return convert(cd, text).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view typed(reinterpret_cast<const char*>(data), size);
  MemorySource source(typed, 7);
  MemorySink sink;
  friend_list book[kTableSize] = {};
  int count = 0;
  {
    Console console(source, sink);
    runMenu(book, &count, console);
  }
  const auto typedWords = wordsOf(typed);
  checkTable(book, count, [&](int, const auto& texts) {
    for (std::string_view text : texts) {
      std::optional<std::string> utf8 = fromGbk(text);
      check(utf8.has_value(), "a stored field is not GBK");
      check(endsOneOf(typedWords, *utf8),
            "a stored field is neither a word typed nor the end of one");
    }
  });
  check(isUtf8(sink.text), "the output is not UTF-8");
  return 0;
}
