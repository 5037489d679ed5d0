// Runs the whole dialogue of a UTF-8 console on arbitrary typed bytes and
// checks after every run that nothing garbled got in or out:
// - the count stayed within 0..kTableSize, and every occupied slot's fields
//   hold at most their width less one byte and end in a zero byte;
// - every stored field is valid GBK, whatever bytes were typed;
// - everything printed is valid UTF-8.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "book/table.h"
#include "console/encoding.h"
#include "console/io.h"
#include "console/memory_io.h"
#include "console/menu.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

// True when `text` is valid in the encoding that `cd` converts from.
bool valid(iconv_t cd, std::string_view text) {
  std::string in(text);
  std::string out(4 * in.size() + 4, '\0');
  char* inAt = in.data();
  size_t inLeft = in.size();
  char* outAt = out.data();
  size_t outLeft = out.size();
  bool ok =
      iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return ok;
}

bool isGbk(std::string_view text) {
  static iconv_t fromGbk = iconv_open("UTF-32LE", "GBK");
  return valid(fromGbk, text);
}

bool isUtf8(std::string_view text) {
  static iconv_t fromUtf8 = iconv_open("UTF-32LE", "UTF-8");
  return valid(fromUtf8, text);
}

template <size_t N>
void checkField(const char (&field)[N]) {
  check(strnlen(field, N) < N, "a field has no zero byte within its width");
  check(isGbk(fieldText(field)), "a stored field is not GBK");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view typed(reinterpret_cast<const char*>(data), size);
  MemorySource source(typed, 7);
  MemorySink sink;
  friend_list book[kTableSize] = {};
  int count = 0;
  {
    EncodedOutput output(sink);
    Console console(source, output.sink());
    runMenu(book, &count, console);
  }
  check(count >= 0 && count <= kTableSize, "count left 0..30");
  for (int i = 0; i < count; ++i) {
    checkField(book[i].name);
    checkField(book[i].hometown);
    checkField(book[i].email);
    checkField(book[i].phone1);
    checkField(book[i].phone2);
  }
  check(isUtf8(sink.text), "the output is not UTF-8");
  return 0;
}
