// A Windows console's encoding: the programs write GBK, which stdio_windows.cc
// shows on a console through its wide-character interface, and store GBK.
// Redirected, standard input types GBK bytes, stored as typed; a console
// types UTF-8 (widechar_windows.h), each word of which is converted to GBK
// here, through the Windows API, as it is read.
#include <cstring>
#include <optional>
#include <string>

#include "io/encoding.h"
#include "io/widechar_windows.h"

const Charset kConsoleCharset = Charset::kGbk;

int conversionError() { return 0; }

char* putShown(std::string_view gbk, char* out) {
  std::memcpy(out, gbk.data(), gbk.size());
  return out + gbk.size();
}

Word decodeUtf8Word(std::string_view typed, size_t keep) {
  Word word;
  std::optional<std::wstring> wide = wideOfUtf8(typed);
  if (!wide) {
    word.problem = Word::Problem::kBadUtf8;
    return word;
  }
  std::optional<std::string> gbk = gbkOf(*wide);
  if (!gbk) {
    word.problem = Word::Problem::kNoGbkForm;
    return word;
  }
  word.kept = gbk->substr(0, keep);
  word.length = gbk->size();
  return word;
}

// A Windows console edits its own lines, and completes nothing.
std::optional<std::string> consoleFormOf(std::string_view gbk) {
  return std::string(gbk);
}
