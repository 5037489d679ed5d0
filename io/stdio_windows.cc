// Standard input, output and error on Windows. A stream that is a console
// goes through the console's wide-character interface, so that the Chinese
// reads as Chinese whatever the console's code page, which is left as it was
// (widechar_windows.h). A redirected stream goes through the C runtime in its
// text mode, as every Windows console program's does: a line feed goes out as
// CRLF, and a CRLF comes in as one line feed. Either way the CRLF that Enter
// gives comes in as one line feed, so the pause still waits for the user's
// Enter.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "io/charset.h"
#include "io/completions.h"
#include "io/stdio.h"
#include "io/widechar_windows.h"

namespace {

// `size`, clamped to what the C runtime and the console count in (unsigned
// int, DWORD): a longer write or read is made in parts.
unsigned int clampedCount(size_t size) {
  return size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
}

HANDLE handleOf(int fd) {
  return GetStdHandle(fd == 0   ? STD_INPUT_HANDLE
                      : fd == 1 ? STD_OUTPUT_HANDLE
                                : STD_ERROR_HANDLE);
}

bool isConsole(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(handleOf(fd), &mode) != 0;
}

// Standard input stays what it was at the start: a console, or not.
bool inputIsConsole() {
  static const bool console = isConsole(0);
  return console;
}

// What was written to the console since the last line feed: the prompt,
// drawn again under Tab's listing.
std::wstring& promptShown() {
  static std::wstring prompt;
  return prompt;
}

constexpr DWORD kReadSize = 4096;

// The console's cursor, as a count of cells from the buffer's start.
std::optional<COORD> cursorOf(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return std::nullopt;
  return info.dwCursorPosition;
}

short consoleWidth(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return GetConsoleScreenBufferInfo(out, &info) ? info.dwSize.X : 80;
}

void writeWide(HANDLE out, std::wstring_view text) {
  DWORD written = 0;
  WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written,
                nullptr);
}

// Tab's listing: the names in rows that fit the console's width, two spaces
// between, then the prompt again.
void listNames(HANDLE out, const std::vector<std::wstring>& names) {
  const size_t width = static_cast<size_t>(consoleWidth(out));
  writeWide(out, listingOf(names, width) + promptShown());
}

// True when `cursor` stands right after `typed`, written from `start` on a
// console `width` cells wide: `typed` counted in characters, as Wine's
// console counts them, or in cells, two for a wide character, as Windows'
// does with a font for Chinese.
bool endsTyped(COORD cursor, COORD start, std::wstring_view typed, long width) {
  long at = cursor.Y * width + cursor.X;
  long from = start.Y * width + start.X;
  std::optional<std::string> gbk = gbkOf(typed);
  long cells = gbk ? static_cast<long>(textColumns(Charset::kGbk, *gbk)) : 0;
  return at == from + static_cast<long>(typed.size()) || at == from + cells;
}

// Reads a line from the console, Tab waking the read up (the console's
// wake-up mask): each Tab completes the name before the cursor from
// `words`, the console then editing the completed line as if typed (its
// initial characters). The line is written again where the read began,
// `start` as the console's own cursor says, over whatever the console
// echoed.
std::optional<std::wstring> readCompleting(const GbkCompletions& words,
                                           COORD start) {
  HANDLE in = handleOf(0);
  HANDLE out = handleOf(1);
  std::wstring line;
  std::wstring lastCompleted;
  bool afterTab = false;
  std::vector<wchar_t> buffer;
  for (;;) {
    // Room for the line completed so far, which the console edits on, and
    // for what is typed after it.
    buffer.assign(line.size() + kReadSize, L'\0');
    line.copy(buffer.data(), line.size());
    CONSOLE_READCONSOLE_CONTROL control = {
        sizeof control, static_cast<ULONG>(line.size()), 1UL << L'\t', 0};
    // Only Enter or Tab hands a line on: a read that fills the buffer goes
    // on with the rest, which the console holds.
    std::wstring read;
    for (;;) {
      DWORD got = 0;
      if (!ReadConsoleW(in, buffer.data(), static_cast<DWORD>(buffer.size()),
                        &got, &control)) {
        return std::nullopt;
      }
      read.append(buffer.data(), got);
      control.nInitialChars = 0;
      if (got < buffer.size() || read.back() == L'\n' ||
          read.find(L'\t') != std::wstring::npos) {
        break;
      }
    }
    size_t tab = read.find(L'\t');
    if (tab == std::wstring_view::npos) return std::wstring(read);
    // The console gives the line with the Tab where the cursor stood: the
    // name before it is completed, and what stood after it is kept after
    // the completion, where the cursor then goes, at the line's end.
    std::wstring before = read.substr(0, tab);
    std::wstring after = read.substr(tab + 1);
    bool again = afterTab && before + after == lastCompleted;
    TabResult result = completeAtTab(before, words.words(), again);
    line = result.before + after;
    std::optional<COORD> echoed = cursorOf(out);
    if (!result.listed.empty()) {
      // Under the line as it stands, then the prompt and the line again.
      listNames(out, result.listed);
      std::optional<COORD> below = cursorOf(out);
      writeWide(out, line);
      if (!below) return line;
      start = *below;
    } else if (echoed && line.compare(0, before.size(), before) == 0 &&
               endsTyped(*echoed, start, before, consoleWidth(out))) {
      // The cursor stands right after the name typed, the Tab not echoed:
      // the completion goes on from there, with what stood after the
      // cursor after it, and what was typed before stays as the console
      // drew it. Drawn anew from where the read began, a line that holds
      // Chinese would stand a column off on Wine's console, which counts a
      // wide character as one cell.
      writeWide(out, std::wstring_view(line).substr(before.size()));
    } else {
      // The line again from where the read began, and blanks over what was
      // there after it: the line before, and the Tab if the console echoed
      // it.
      SetConsoleCursorPosition(out, start);
      writeWide(out, line);
      std::optional<COORD> end = cursorOf(out);
      if (end && echoed) {
        const long width = consoleWidth(out);
        long from = end->Y * width + end->X;
        long to = std::max<long>(
            echoed->Y * width + echoed->X,
            start.Y * width + start.X + 2 * static_cast<long>(read.size()) + 8);
        if (to > from) {
          DWORD filled = 0;
          FillConsoleOutputCharacterW(out, L' ', static_cast<DWORD>(to - from),
                                      *end, &filled);
        }
      }
    }
    lastCompleted = line;
    afterTab = true;
  }
}

// What Tab completes at a prompt that asks for no name: nothing. Tab is still
// taken out of the line there, as at a terminal, and never parts two words.
class NoWords final : public GbkCompletions {
 public:
  [[nodiscard]] std::vector<std::string> words() const override { return {}; }
};

// Reads a line, or what of it fits, from the console, and gives it as UTF-8.
Source::Result readConsole(char* data, size_t size,
                           const GbkCompletions* words) {
  static ConsoleInput lines;
  static const NoWords none;
  std::string& ready = lines.ready();
  while (ready.empty()) {
    // Tab completes, or is dropped, where the line can be drawn again: with
    // the output redirected, the console says nothing of its cursor, and
    // Tab is typed as it is, the line read whole at Enter.
    std::optional<std::wstring> got;
    if (std::optional<COORD> start = cursorOf(handleOf(1))) {
      got = readCompleting(words != nullptr ? *words : none, *start);
    } else {
      std::vector<wchar_t> wide(kReadSize);
      DWORD count = 0;
      if (ReadConsoleW(handleOf(0), wide.data(), kReadSize, &count, nullptr)) {
        got.emplace(wide.data(), count);
      }
    }
    if (!got) return {0, EIO};
    if (!lines.take(*got)) return {0, 0};
  }
  size_t n = std::min(size, ready.size());
  ready.copy(data, n);
  ready.erase(0, n);
  return {n, 0};
}

// Writes GBK to the console as UTF-16.
int writeConsole(int fd, const char* data, size_t size) {
  static ConsoleOutput streams[3];  // for each stream
  std::wstring wide = streams[fd].convert(std::string_view(data, size));
  if (fd == 1) {
    std::wstring& prompt = promptShown();
    size_t lineEnd = wide.rfind(L'\n');
    if (lineEnd != std::wstring::npos) prompt.clear();
    prompt += wide.substr(lineEnd == std::wstring::npos ? 0 : lineEnd + 1);
    constexpr size_t kKept = 1024;
    if (prompt.size() > kKept) prompt.erase(0, prompt.size() - kKept);
  }
  for (size_t at = 0; at < wide.size();) {
    DWORD written = 0;
    DWORD count = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
    // A console that takes nothing would have the loop spin for ever.
    if (!WriteConsoleW(handleOf(fd), wide.data() + at, count, &written,
                       nullptr) ||
        written == 0) {
      return EIO;
    }
    at += written;
  }
  return 0;
}

}  // namespace

Source::Result StandardInput::read(char* data, size_t size) {
  if (inputIsConsole()) {
    // The names are for the next line only, as at a terminal.
    Result got = readConsole(data, size, words_);
    words_ = nullptr;
    return got;
  }
  for (;;) {
    int got = _read(0, data, clampedCount(size));
    if (got >= 0) return {static_cast<size_t>(got), 0};
    if (errno != EINTR) return {0, errno};
  }
}

Charset StandardInput::typedCharset() const {
  return inputIsConsole() ? Charset::kUtf8 : Charset::kGbk;
}

int StandardOutput::write(const char* data, size_t size) {
  if (isConsole(fd_)) return writeConsole(fd_, data, size);
  while (size > 0) {
    int put = _write(fd_, data, clampedCount(size));
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A stream that takes nothing would have the loop spin for ever.
    if (put == 0) return EIO;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return 0;
}

StandardStreams::StandardStreams() = default;

void StandardStreams::restoreTerminal() {}
