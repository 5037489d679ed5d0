#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "io/stdio.h"

namespace {

// Waits until `fd` can be read or written (`events`), for a stream left
// non-blocking. Whatever poll() finds, the call that follows tells.
void waitFor(int fd, short events) {
  pollfd wanted = {fd, events, 0};
  while (poll(&wanted, 1, -1) < 0 && errno == EINTR) {
  }
}

bool notYet(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

Source::Result StandardInput::read(char* data, size_t size) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, data, size);
    if (got >= 0) return {static_cast<size_t>(got), 0};
    if (notYet(errno)) {
      waitFor(STDIN_FILENO, POLLIN);
    } else if (errno != EINTR) {
      return {0, errno};
    }
  }
}

int StandardOutput::write(const char* data, size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd_, data, size);
    // A stream that takes nothing would have the loop spin for ever.
    if (put == 0) return EIO;
    if (put > 0) {
      data += put;
      size -= static_cast<size_t>(put);
    } else if (notYet(errno)) {
      waitFor(fd_, POLLOUT);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

StandardStreams::StandardStreams() {
  if (!Terminal::present()) return;
  terminal_.emplace(kConsoleCharset, standardInput_, standardOutput_);
  input_ = &*terminal_;
  output_ = &terminal_->output();
}

void StandardStreams::restoreTerminal() { Terminal::restoreModeAtOnce(); }
