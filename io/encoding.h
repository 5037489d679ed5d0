// The console's encoding, fixed when a program is built by the file it links:
// encoding_gbk.cc, for a console that speaks GBK (the default); on Windows
// encoding_windows.cc in its place, for a GBK console whose console window
// types UTF-16, converted through the Windows API; or encoding_utf8.cc, for
// a UTF-8 console. Either way the program stores, compares and measures GBK
// bytes; a UTF-8 console has its output converted as it is written and each
// typed word as it is read, through the C library's iconv.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/charset.h"
#include "io/word.h"

// 0 when the console's encoding can be converted to and from GBK, as it
// must before the dialogue starts; otherwise why not, as an errno value.
// Always 0 on a GBK console.
int conversionError();

// The most bytes one byte of GBK takes as a console shows it: a character of
// two bytes takes three in UTF-8, and so does the euro sign, GBK's 0x80.
inline constexpr size_t kShownBytesPerByte = 3;

// Puts the GBK bytes `gbk` at `out` as the console shows them, and gives the
// end of what it put. `out` has room for kShownBytesPerByte bytes for each
// of them, and one more, which may be written over. On a UTF-8 console they
// are converted, a byte that is no GBK, or that begins a character the text
// ends before, showing as '?'; on any other, they go as they are. The
// console's output goes through here (console.h).
char* putShown(std::string_view gbk, char* out);

// The GBK bytes `gbk` as the console shows them (putShown()).
inline std::string shownForm(std::string_view gbk) {
  std::string shown(kShownBytesPerByte * gbk.size() + 1, '\0');
  shown.resize(static_cast<size_t>(putShown(gbk, shown.data()) - shown.data()));
  return shown;
}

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
