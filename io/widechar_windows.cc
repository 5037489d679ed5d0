/*
 * Converts text between UTF-16, GBK and UTF-8 through the Windows API, and builds the console's
 * line handling on those conversions. Each conversion calls the API twice, once for the length and
 * once to fill a string of that size. Completion matches names as GBK bytes and turns only its
 * results back into UTF-16. ConsoleInput and ConsoleOutput carry what one call left incomplete
 * over to the next, so calls must come in stream order, on one object per stream.
 */
#include "io/widechar_windows.h"

#include <windows.h>

#include <algorithm>

#include "io/charset.h"
#include "io/completions.h"

namespace {

constexpr UINT kGbk = 936;

// The Windows API counts characters and bytes in int.
int lengthOf(std::wstring_view text) { return static_cast<int>(text.size()); }
int lengthOf(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

std::optional<std::string> gbkOf(std::wstring_view text) {
  // The API fails on a length of zero, which would come back as nullopt although empty text has a
  // GBK form.
  if (text.empty()) return std::string();
  // WC_NO_BEST_FIT_CHARS: a character with no GBK form of its own is not
  // passed off as a look-alike; the default character stands for it, and
  // the flag says one was used.
  BOOL usedDefault = FALSE;
  int length =
      WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, text.data(),
                          lengthOf(text), nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string gbk(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, text.data(), lengthOf(text),
                      gbk.data(), length, nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return gbk;
}

std::wstring wideOf(std::string_view gbk) {
  if (gbk.empty()) return std::wstring();
  int length =
      MultiByteToWideChar(kGbk, 0, gbk.data(), lengthOf(gbk), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  MultiByteToWideChar(kGbk, 0, gbk.data(), lengthOf(gbk), wide.data(), length);
  return wide;
}

size_t wholeCharacters(std::string_view gbk) {
  size_t at = 0;
  while (at < gbk.size()) {
    // A byte that starts no character (0xFF) is one alone; a lead byte at
    // the end waits for its trail.
    std::string_view character = nextCharacter(Charset::kGbk, gbk.substr(at));
    // The lead byte tells how many bytes are needed: in "a\xd5" the byte at 1 needs two and has
    // one, so the result is 1.
    if (character.size() <
        characterSize(Charset::kGbk, static_cast<unsigned char>(gbk[at]))) {
      break;
    }
    at += character.size();
  }
  return at;
}

std::string utf8Of(std::wstring_view text) {
  if (text.empty()) return std::string();
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), lengthOf(text),
                                   nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), lengthOf(text), utf8.data(),
                      length, nullptr, nullptr);
  return utf8;
}

std::optional<std::wstring> wideOfUtf8(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                   lengthOf(utf8), nullptr, 0);
  // With MB_ERR_INVALID_CHARS a malformed sequence makes the call return 0 instead of putting a
  // replacement character in.
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                      lengthOf(utf8), wide.data(), length);
  return wide;
}

std::string typedAsUtf8(std::wstring_view piece) {
  std::wstring text;
  for (size_t at = 0; at < piece.size(); ++at) {
    // The line feed that follows a carriage return is the line end.
    if (piece[at] == L'\r' && at + 1 < piece.size() && piece[at + 1] == L'\n') {
      continue;
    }
    text += piece[at];
  }
  return utf8Of(text);
}

TabResult completeAtTab(std::wstring_view before,
                        std::vector<std::string> names, bool again) {
  // The line unchanged and nothing listed, which every early return below gives back.
  TabResult result{std::wstring(before), {}};
  size_t start = before.size();
  while (start > 0 && !isWideSeparator(before[start - 1])) --start;
  std::optional<std::string> typed = gbkOf(before.substr(start));
  if (!typed) return result;
  Matches matches = matchesOf(Charset::kGbk, std::move(names), *typed);
  if (matches.words.empty()) return result;
  // Both sizes are GBK bytes: 张 typed is 2 and a common start 张三 is 4, so the word grows. At equal
  // sizes there is nothing to add, and a repeated Tab lists the names.
  if (matches.common.size() > typed->size()) {
    result.before =
        std::wstring(before.substr(0, start)) + wideOf(matches.common);
  } else if (again && matches.words.size() > 1) {
    for (const std::string& name : matches.words) {
      result.listed.push_back(wideOf(name));
    }
  }
  return result;
}

std::wstring listingOf(const std::vector<std::wstring>& names, size_t width) {
  std::wstring listing = L"\r\n";
  size_t column = 0;
  for (const std::wstring& name : names) {
    std::optional<std::string> gbk = gbkOf(name);
    size_t cells = gbk ? textColumns(Charset::kGbk, *gbk) : 0;
    // After a name of 6 cells, one of 4 needs 6 + 2 + 4 = 12, so it stays at width 12 and moves
    // down at 11. A row's first name is exempt, so one wider than the console gets no blank row
    // before it.
    if (column > 0 && column + 2 + cells > width) {
      listing += L"\r\n";
      column = 0;
    } else if (column > 0) {
      listing += L"  ";
      column += 2;
    }
    listing += name;
    column += cells;
  }
  listing += L"\r\n";
  return listing;
}

bool ConsoleInput::take(std::wstring_view got) {
  std::wstring piece = cut_ + std::wstring(got);
  cut_.clear();
  if (got.empty() || (lineStart_ && endsInput(piece))) return false;
  // `got` is not empty here, so neither is `piece`, and back() is valid.
  lineStart_ = piece.back() == L'\n';
  // A word, or the CR of a CRLF, that the read's end cut off waits for the
  // rest of it.
  size_t end = piece.size();
  while (end > 0 && !isWideSeparator(piece[end - 1])) --end;
  // Held back, the CR meets its LF in one piece: "李四\r" passes on 李四, and the next read's "\n"
  // makes "\r\n", which typedAsUtf8() turns into one line feed.
  if (end > 0 && piece[end - 1] == L'\r') --end;
  cut_ = piece.substr(end);
  ready_ += typedAsUtf8(std::wstring_view(piece).substr(0, end));
  return true;
}

std::wstring ConsoleOutput::convert(std::string_view gbk) {
  // The byte kept from the last call goes first: "a\xd5" gives "a", then "\xc5\xc8\xfd" completes
  // 张 and gives 张三.
  std::string text = waiting_ + std::string(gbk);
  size_t whole = wholeCharacters(text);
  waiting_ = text.substr(whole);
  return wideOf(std::string_view(text).substr(0, whole));
}
