// A console that speaks GBK: words are stored as typed and output goes out
// unchanged.
#include <cstring>

#include "io/encoding.h"

// A GBK console's sources type GBK, which readWord() stores as typed: no
// word of theirs comes here, and were one to, it would be no text.
Word decodeUtf8Word(std::string_view typed, size_t /*keep*/) {
  Word word;
  word.length = typed.size();
  word.problem = Word::Problem::kBadUtf8;
  return word;
}

std::optional<std::string> consoleFormOf(std::string_view gbk) {
  return std::string(gbk);
}

const Charset kConsoleCharset = Charset::kGbk;

int conversionError() { return 0; }

char* putShown(std::string_view gbk, char* out) {
  std::memcpy(out, gbk.data(), gbk.size());
  return out + gbk.size();
}
