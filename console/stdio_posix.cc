/*
 * Moves bytes through the process's standard descriptors with bare system calls, repeating a call
 * that a signal interrupted, so that EINTR never passes for end of input or a refused write.
 */
#include <unistd.h>

#include <cerrno>

#include "console/stdio.h"

size_t StandardInput::read(char* data, size_t size) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, data, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return 0;
  }
}

void StandardOutput::write(const char* data, size_t size) {
  while (size > 0) {
    ssize_t put = ::write(STDOUT_FILENO, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
}
