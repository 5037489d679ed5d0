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

// Reads a line, or what of it fits, from the console, and gives it as UTF-8.
Source::Result readConsole(char* data, size_t size) {
  static ConsoleInput lines;
  std::string& ready = lines.ready();
  while (ready.empty()) {
    wchar_t wide[4096];
    DWORD got = 0;
    if (!ReadConsoleW(handleOf(0), wide, 4096, &got, nullptr)) {
      return {0, EIO};
    }
    if (!lines.take(std::wstring_view(wide, got))) return {0, 0};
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
