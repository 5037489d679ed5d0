// Text through a Windows console's wide-character interface, whatever the
// console's code page: what ReadConsoleW gives (UTF-16) becomes the UTF-8
// bytes the dialogue reads, each word of which becomes GBK as it is read
// (encoding_windows.cc), and the GBK output becomes the UTF-16 that
// WriteConsoleW shows. Code page 936 converts to and from GBK. Used by
// stdio_windows.cc only when a stream is a console; redirected, a stream
// stays GBK bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/words.h"

// The GBK form of `text`, or nullopt when one of its characters has none: an
// emoji, say, or half of a surrogate pair. Nothing is replaced by a look-alike.
std::optional<std::string> gbkOf(std::wstring_view text);

// The UTF-16 form of `gbk`, which holds whole GBK characters only.
std::wstring wideOf(std::string_view gbk);

// The UTF-8 form of `text`; a half of a surrogate pair becomes U+FFFD, which
// GBK cannot hold.
std::string utf8Of(std::wstring_view text);

// The UTF-16 form of `utf8`, or nullopt when it is no UTF-8.
std::optional<std::wstring> wideOfUtf8(std::string_view utf8);

// How many bytes of `gbk` are whole characters: all of them, unless the last
// is the first byte of a two-byte character, which waits for its second.
size_t wholeCharacters(std::string_view gbk);

// What the dialogue reads for a piece of a line that the console gave: its
// UTF-8, with the CRLF of Enter as one line feed, as in the C runtime's text
// mode. `piece` ends at a line end or a separator, so that no word, nor a
// surrogate pair, is split between two pieces.
std::string typedAsUtf8(std::wstring_view piece);

// True for the separators of words.h (isSeparator), as UTF-16.
inline bool isWideSeparator(wchar_t c) {
  return c < 0x80 && isSeparator(static_cast<int>(c));
}

// True when the line typed so far, `line`, starts with Ctrl+Z: the end of
// input at a Windows console.
inline bool endsInput(std::wstring_view line) {
  return !line.empty() && line.front() == L'\x1a';
}

// What Tab does at a console's prompt that asks for a name, to `before`, the
// line up to the cursor, given the stored `names` (GBK): its last word
// completed to the only name that starts with it, or to the longest start of
// several, in whole characters; with `again`, a Tab right after one that
// could not complete, the names to list under the line. A word with no GBK
// form, or that no name starts with, is left as it is.
struct TabResult {
  std::wstring before;
  std::vector<std::wstring> listed;
};
TabResult completeAtTab(std::wstring_view before,
                        std::vector<std::string> names, bool again);

// Tab's listing of `names` on a console `width` cells wide: from a line of
// its own, in the order given, two spaces between, each row ended before a
// name that would not fit it; each name as many cells as its GBK form has
// columns. Ends with a line end.
std::wstring listingOf(const std::vector<std::wstring>& names, size_t width);

// A Windows console's input as the dialogue reads it: what each ReadConsoleW
// gives goes in, UTF-8 bytes come out. Enter's CRLF becomes one line feed, a
// word that the end of a read cut off waits for its rest, and Ctrl+Z at the
// start of a line ends the input; after text on the line it is a character.
class ConsoleInput {
 public:
  // Takes what one ReadConsoleW gave. False when that ends the input:
  // nothing at all, or Ctrl+Z at the start of a line.
  bool take(std::wstring_view got);

  // The UTF-8 bytes ready for the dialogue; the reader takes them from the
  // front.
  std::string& ready() { return ready_; }

 private:
  std::wstring cut_;  // the start of a word that the last read cut off
  bool lineStart_ = true;
  std::string ready_;
};

// A Windows console's output: the program's GBK goes in, the UTF-16 that
// WriteConsoleW shows comes out. A first byte at the end of one write waits
// for its second in the next.
class ConsoleOutput {
 public:
  std::wstring convert(std::string_view gbk);

 private:
  std::string waiting_;
};
