// Standard input and output on Windows, through the C runtime. Both streams
// stay in its text mode, as every Windows console program's do: a line feed
// goes out as CRLF, and the CRLF that Enter gives comes in as one line feed,
// so the pause still waits for the user's Enter.
#include <io.h>

#include <cerrno>
#include <climits>

#include "console/stdio.h"

namespace {

// The C runtime counts in unsigned int.
unsigned int chunk(size_t size) {
  return size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
}

}  // namespace

Source::Result StandardInput::read(char* data, size_t size) {
  for (;;) {
    int got = _read(0, data, chunk(size));
    if (got >= 0) return {static_cast<size_t>(got), 0};
    if (errno != EINTR) return {0, errno};
  }
}

int StandardOutput::write(const char* data, size_t size) {
  while (size > 0) {
    int put = _write(fd_, data, chunk(size));
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
  return 0;
}
