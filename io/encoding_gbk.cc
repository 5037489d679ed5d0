// A console that speaks GBK: words are stored as typed and output goes out
// unchanged.
#include <cassert>

#include "io/encoding.h"

Word decodeWord(std::string_view typed, size_t typedLength, size_t keep,
                Charset typedIn) {
  // A GBK console's sources type GBK; only a Windows console's types UTF-8,
  // and the Windows build decodes it in encoding_windows.cc.
  assert(typedIn == Charset::kGbk);
  static_cast<void>(typedIn);
  Word word;
  word.kept = typed.substr(0, keep);
  word.length = typedLength;
  return word;
}

const Charset kConsoleCharset = Charset::kGbk;

EncodedOutput::EncodedOutput(Sink& out) : out_(out) {}
EncodedOutput::~EncodedOutput() = default;
