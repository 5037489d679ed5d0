#include "io/terminal_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

// What the signal handlers need, so kept where they reach it: the mode the
// terminal had, and whether the editor's mode is set. There is one terminal.
termios modeFound;
volatile sig_atomic_t editing = 0;
volatile sig_atomic_t resumed = 0;

// The signals that end the program, whose default it keeps after putting
// the terminal back; and SIGTSTP, which stops it.
constexpr int kEnding[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
struct sigaction actionsBefore[std::size(kEnding) + 1];

void restoreMode() {
  if (editing == 0) return;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modeFound);
  editing = 0;
}

bool setEditorMode() {
  termios mode = modeFound;
  // Keys come one by one as typed, unechoed, Enter as a carriage return and
  // Ctrl+S and Ctrl+Q as keys; Ctrl+C, Ctrl+\ and Ctrl+Z still signal, and
  // output still ends lines as it did.
  mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &mode) != 0) return false;
  editing = 1;
  return true;
}

void onEnding(int signal) {
  if (editing != 0) {
    // The shell's prompt then starts a line of its own.
    static_cast<void>(write(STDOUT_FILENO, "\n", 1));
    restoreMode();
  }
  // Blocked until this handler returns; then it ends the program as it
  // would have without one, and the shell sees it did.
  static_cast<void>(std::signal(signal, SIG_DFL));
  static_cast<void>(std::raise(signal));
}

void onStop(int /*signal*/) {
  int error = errno;
  bool wasEditing = editing != 0;
  restoreMode();
  static_cast<void>(std::signal(SIGTSTP, SIG_DFL));
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  static_cast<void>(std::raise(SIGTSTP));
  // Stopped until SIGCONT; here again, the shell may have changed the mode
  // while it had the terminal.
  struct sigaction again = {};
  again.sa_handler = onStop;
  sigaction(SIGTSTP, &again, nullptr);
  if (wasEditing && tcgetattr(STDIN_FILENO, &modeFound) == 0 && setEditorMode()) {
    resumed = 1;
  }
  errno = error;
}

// Handles `signal` with `handler` unless it was ignored, as under nohup or
// in a background job, keeping what it was in `was`.
void handle(int signal, void (*handler)(int), struct sigaction* was) {
  sigaction(signal, nullptr, was);
  if (was->sa_handler == SIG_IGN) return;
  // Without SA_RESTART, a read that a signal cut short says so (EINTR), and
  // the line is drawn again after a stop.
  struct sigaction action = {};
  action.sa_handler = handler;
  sigaction(signal, &action, nullptr);
}

size_t screenColumns() {
  winsize size = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

}  // namespace

bool Terminal::present() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

Terminal::Terminal(Charset charset, Source& unedited, Sink& screen)
    : editor_(charset),
      unedited_(unedited),
      screen_(screen),
      output_(screen) {}

Terminal::~Terminal() {
  if (mode_ == Mode::kEditing) restoreModeAndSignals();
}

void Terminal::restoreModeAtOnce() { restoreMode(); }

void Terminal::restoreModeAndSignals() {
  restoreMode();
  for (size_t i = 0; i < std::size(kEnding); ++i) {
    sigaction(kEnding[i], &actionsBefore[i], nullptr);
  }
  sigaction(SIGTSTP, &actionsBefore[std::size(kEnding)], nullptr);
}

int Terminal::Output::write(const char* data, size_t size) {
  std::string_view text(data, size);
  size_t lineEnd = text.rfind('\n');
  if (lineEnd != std::string_view::npos) {
    prompt_.clear();
    text.remove_prefix(lineEnd + 1);
  }
  // A prompt is short; a longer run of output without a line feed keeps
  // its end, which is all that the line's place on the screen depends on
  // once the rows before it have scrolled by.
  constexpr size_t kKept = 1024;
  prompt_ += text;
  if (prompt_.size() > kKept) prompt_.erase(0, prompt_.size() - kKept);
  return screen_.write(data, size);
}

bool Terminal::takeTerminal() {
  if (mode_ == Mode::kNotYet) {
    mode_ = Mode::kUnedited;
    if (tcgetattr(STDIN_FILENO, &modeFound) != 0) return false;
    for (size_t i = 0; i < std::size(kEnding); ++i) {
      handle(kEnding[i], onEnding, &actionsBefore[i]);
    }
    handle(SIGTSTP, onStop, &actionsBefore[std::size(kEnding)]);
    if (setEditorMode()) {
      mode_ = Mode::kEditing;
    } else {
      restoreModeAndSignals();
    }
  }
  return mode_ == Mode::kEditing;
}

Source::Result Terminal::read(char* data, size_t size) {
  if (ready_.empty()) {
    // Without the editor's mode, the terminal's own line editing, as on any
    // stream.
    if (!takeTerminal()) return unedited_.read(data, size);
    Result edited = editLine();
    if (edited.size == 0) return edited;
  }
  size_t given = std::min(size, ready_.size());
  ready_.copy(data, given);
  ready_.erase(0, given);
  return {given, 0};
}

Source::Result Terminal::editLine() {
  resumed = 0;  // a stop before this line's prompt left nothing to draw
  std::string drawn;
  editor_.begin(output_.prompt(), screenColumns(), drawn);
  for (;;) {
    while (typedAt_ < typed_.size()) {
      LineEditor::Event event = editor_.feed(typed_[typedAt_++], drawn);
      if (event == LineEditor::Event::kNone) continue;
      if (int error = writeDrawn(drawn); error != 0) return {0, error};
      if (event == LineEditor::Event::kEndOfInput) return {0, 0};
      ready_ = editor_.line();
      output_.forgetPrompt();
      return {ready_.size(), 0};
    }
    // Everything typed so far is on the screen before waiting for more.
    if (int error = writeDrawn(drawn); error != 0) return {0, error};
    char keys[256];
    ssize_t got = ::read(STDIN_FILENO, keys, sizeof keys);
    if (got > 0) {
      typed_.assign(keys, static_cast<size_t>(got));
      typedAt_ = 0;
      editor_.resize(screenColumns());
    } else if (got == 0) {
      return {0, 0};
    } else if (errno == EINTR) {
      if (resumed != 0) {
        resumed = 0;
        editor_.resize(screenColumns());
        editor_.redraw(drawn);
      }
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd wanted = {STDIN_FILENO, POLLIN, 0};
      poll(&wanted, 1, -1);
    } else {
      return {0, errno};
    }
  }
}

int Terminal::writeDrawn(std::string& drawn) {
  int error = drawn.empty() ? 0 : screen_.write(drawn.data(), drawn.size());
  drawn.clear();
  return error;
}
