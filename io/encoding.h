// The console's encoding, fixed when a program is built by the file it links:
// encoding_gbk.cc, for a console that speaks GBK (the default); on Windows
// encoding_windows.cc in its place, for a GBK console whose console window
// types UTF-16, converted through the Windows API; or encoding_utf8.cc, for
// a UTF-8 console. Either way the program stores, compares and measures GBK
// bytes; a UTF-8 console has its output converted on the way out and each
// typed word on the way in, through the C library's iconv.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/charset.h"
#include "io/console.h"
#include "io/word.h"

// The console's output as its encoding needs it: on a GBK console, `out`
// itself; on a UTF-8 console, a sink that converts the GBK output on its way
// to `out`.
class EncodedOutput {
 public:
  explicit EncodedOutput(Sink& out);
  EncodedOutput(const EncodedOutput&) = delete;
  EncodedOutput& operator=(const EncodedOutput&) = delete;
  ~EncodedOutput();

  Sink& sink() { return converter_ ? *converter_ : out_; }

  // 0 when the console's encoding can be converted to and from GBK, as it
  // must before the dialogue starts; otherwise why not, as an errno value.
  // Always 0 on a GBK console.
  [[nodiscard]] int conversionError() const { return conversionError_; }

 private:
  std::unique_ptr<Sink> converter_;  // a UTF-8 console's; a GBK one has none
  Sink& out_;
  int conversionError_ = 0;
};

// Makes a Word of a whole word typed in UTF-8, `typed`, converted to GBK and
// keeping its first `keep` bytes; a word with a character GBK cannot hold,
// or that is no UTF-8, says so. readWord() (words.h) stores GBK as typed and
// calls this for a source that types UTF-8. encoding_utf8.cc converts with
// the C library's iconv, encoding_windows.cc with the Windows API; a GBK
// console's sources type no UTF-8 (encoding_gbk.cc).
Word decodeUtf8Word(std::string_view typed, size_t keep);

// The GBK text `gbk` as the console shows it, for the line editor to
// complete a word to: on a GBK console, itself; on a UTF-8 console,
// converted. nullopt when it has no form there.
std::optional<std::string> consoleFormOf(std::string_view gbk);
