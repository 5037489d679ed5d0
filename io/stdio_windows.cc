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
#include <string>

#include "io/stdio.h"
#include "io/widechar_windows.h"

namespace {

// The C runtime and the console count in unsigned int and DWORD.
unsigned int chunk(size_t size) {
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

// Reads a line, or what of it fits, from the console, and gives it as GBK.
Source::Result readConsole(char* data, size_t size) {
  static std::string pending;  // converted, not read yet
  static std::wstring cut;     // the start of a word the last read cut off
  static bool lineStart = true;
  while (pending.empty()) {
    wchar_t wide[4096];
    DWORD got = 0;
    if (!ReadConsoleW(handleOf(0), wide, 4096, &got, nullptr)) {
      return {0, EIO};
    }
    std::wstring piece = cut + std::wstring(wide, got);
    cut.clear();
    if (got == 0 || (lineStart && endsInput(piece))) return {0, 0};
    lineStart = piece.back() == L'\n';
    // A word, or the CR of a CRLF, that the buffer's end cut off waits for
    // the rest of it.
    size_t end = piece.size();
    while (end > 0 && !isWideSeparator(piece[end - 1])) --end;
    if (end > 0 && piece[end - 1] == L'\r') --end;
    cut = piece.substr(end);
    pending = typedAsGbk(std::wstring_view(piece).substr(0, end));
  }
  size_t n = std::min(size, pending.size());
  pending.copy(data, n);
  pending.erase(0, n);
  return {n, 0};
}

// Writes GBK to the console as UTF-16. A character split between two writes
// waits for its second byte.
int writeConsole(int fd, const char* data, size_t size) {
  static std::string waiting[3];  // a first byte, for each stream
  std::string gbk = waiting[fd] + std::string(data, size);
  size_t whole = wholeCharacters(gbk);
  waiting[fd] = gbk.substr(whole);
  std::wstring wide = wideOf(std::string_view(gbk).substr(0, whole));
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
  if (inputIsConsole()) return readConsole(data, size);
  for (;;) {
    int got = _read(0, data, chunk(size));
    if (got >= 0) return {static_cast<size_t>(got), 0};
    if (errno != EINTR) return {0, errno};
  }
}

bool StandardInput::marksNoGbkForm() const { return inputIsConsole(); }

int StandardOutput::write(const char* data, size_t size) {
  if (isConsole(fd_)) return writeConsole(fd_, data, size);
  while (size > 0) {
    int put = _write(fd_, data, chunk(size));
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
