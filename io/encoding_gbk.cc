// A console that speaks GBK: words are stored as typed and output goes out
// unchanged.
#include "io/encoding.h"

Word decodeWord(std::string_view typed, size_t typedLength) {
  Word word;
  typed.copy(word.kept, Word::kKept);
  word.length = typedLength;
  return word;
}

const Charset kConsoleCharset = Charset::kGbk;

class EncodedOutput::Converter {};

EncodedOutput::EncodedOutput(Sink& out) : sink_(out) {}
EncodedOutput::~EncodedOutput() = default;

// A member for both encodings: the UTF-8 console's asks its converters.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
int EncodedOutput::error() const { return 0; }

void takeTypedBytes(Console& console, size_t gbkBytes) {
  for (size_t i = 0; i < gbkBytes && console.get() != Console::kEnd; ++i) {
  }
}
