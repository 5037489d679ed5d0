// A console that speaks GBK: words are stored as typed and output goes out
// unchanged.
#include "io/encoding.h"

Word decodeWord(std::string_view typed, size_t typedLength, size_t keep) {
  Word word;
  word.kept = typed.substr(0, keep);
  word.length = typedLength;
  return word;
}

const Charset kConsoleCharset = Charset::kGbk;

EncodedOutput::EncodedOutput(Sink& out) : out_(out) {}
EncodedOutput::~EncodedOutput() = default;

void takeTypedBytes(Console& console, size_t gbkBytes) {
  for (size_t i = 0; i < gbkBytes && console.get() != Console::kEnd; ++i) {
  }
}
