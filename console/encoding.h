// The console's encoding, fixed when a program is built by the file it links:
// encoding_gbk.cc, for a console that speaks GBK (the default), or
// encoding_utf8.cc, for a UTF-8 console. Either way the program stores,
// compares and measures GBK bytes; a UTF-8 console has its output converted on
// the way out and each typed word on the way in, through the C library's
// iconv.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/io.h"

// How many typed bytes of a word are kept for decoding. A word typed longer
// than this can only be too long: even in UTF-8, whose Chinese characters
// take three bytes to GBK's two, it has more than Word::kKept bytes of GBK.
constexpr size_t kTypedKept = 3 * Word::kKept;

// Makes `word` of the bytes typed: `typed` holds the first kTypedKept of
// them at most, `typedLength` counts them all.
void decodeWord(std::string_view typed, size_t typedLength, Word* word);

// The console's output as its encoding needs it: on a GBK console, `out`
// itself; on a UTF-8 console, a sink that converts the GBK output on its way
// to `out`.
class EncodedOutput {
 public:
  explicit EncodedOutput(Sink& out);
  EncodedOutput(const EncodedOutput&) = delete;
  EncodedOutput& operator=(const EncodedOutput&) = delete;
  ~EncodedOutput();

  Sink& sink() { return sink_; }

 private:
  class Converter;  // only a UTF-8 console has one
  std::unique_ptr<Converter> converter_;
  Sink& sink_;
};
