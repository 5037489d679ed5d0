#include "io/terminal_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "io/encoding.h"

namespace {

// What the signal handlers need, so kept where they reach it: the mode the
// terminal had, whether the editor's mode is set, how often the program was
// stopped and went on, and whether the width changed. There is one terminal.
termios modeFound;
volatile sig_atomic_t editing = 0;
volatile sig_atomic_t stops = 0;
volatile sig_atomic_t resized = 0;

// The signals whose default ends the program, which it keeps after putting
// the terminal back; those that stop it; and the change of width.
constexpr int kEnding[] = {SIGINT,  SIGQUIT, SIGTERM,   SIGHUP,
                           SIGALRM, SIGPIPE, SIGUSR1,   SIGUSR2,
                           SIGPROF, SIGXCPU, SIGVTALRM, SIGXFSZ};
constexpr int kStopping[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr size_t kSignals = std::size(kEnding) + std::size(kStopping) + 1;
struct sigaction actionsBefore[kSignals];
// SIGWINCH is blocked but while the editor waits for a key (ppoll), so that
// a change of width that comes while it draws is heard at the wait, never
// lost between a look at `resized` and the wait.
sigset_t maskBefore;
sigset_t maskWhileWaiting;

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
  // In the background, the change waits for `fg`: SIGTTOU stops the
  // program, and the call is cut short when it goes on.
  int result = 0;
  do {
    result = tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return false;
  editing = 1;
  return true;
}

// True while the program's group has the terminal.
bool inForeground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Takes the terminal's mode as it is now, and sets the editor's.
bool takeMode() {
  int result = 0;
  do {
    result = tcgetattr(STDIN_FILENO, &modeFound);
  } while (result != 0 && errno == EINTR);
  return result == 0 && setEditorMode();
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

void onStop(int signal);

// Handles `signal` with `handler`, the stops blocked while it runs.
void install(int signal, void (*handler)(int)) {
  // Without SA_RESTART, a read that a signal cut short says so (EINTR), and
  // the line is drawn again.
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int stop : kStopping) sigaddset(&action.sa_mask, stop);
  sigaction(signal, &action, nullptr);
}

void onStop(int signal) {
  int error = errno;
  // A stop gives the terminal back as it was, whichever signal it is:
  // Ctrl+Z, or SIGTTIN or SIGTTOU sent to a program that has the terminal.
  // In the background, before the mode was ever set, there is nothing to
  // give back.
  bool wasEditing = editing != 0;
  restoreMode();
  static_cast<void>(std::signal(signal, SIG_DFL));
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  static_cast<void>(std::raise(signal));
  // Stopped until SIGCONT. Gone on in the foreground, the mode the shell
  // left is taken, the one to give back at the end, and the editor's set.
  // Gone on in the background (`bg`), the terminal is the shell's, and the
  // read waits for `fg` as at the start: the stops are blocked here, so a
  // change of mode now would be made at once, under the shell.
  install(signal, onStop);
  if (wasEditing && inForeground()) static_cast<void>(takeMode());
  stops = stops + 1;
  errno = error;
}

void onResize(int /*signal*/) { resized = 1; }

// Handles `signal` with `handler` unless it was ignored, as under nohup or
// in a background job, keeping what it was in `was`.
void takeSignal(int signal, void (*handler)(int), struct sigaction* was) {
  sigaction(signal, nullptr, was);
  if (was->sa_handler == SIG_IGN) return;
  install(signal, handler);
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
    : editor_(charset), unedited_(unedited), screen_(screen), output_(screen) {
  if (reflowOfNames(std::getenv("TERM"), std::getenv("XTERM_VERSION"),
                    std::getenv("TMUX"), std::getenv("STY")) == Reflow::kCuts) {
    editor_.expectRowsCut();
  }
}

Terminal::~Terminal() {
  if (mode_ != Mode::kEditing) return;
  takeOwedAnswers();
  restoreModeAndSignals();
}

void Terminal::takeOwedAnswers() {
  // An answer still on its way when the terminal is given back would be
  // shown as typed, and read by the shell: it is waited for a while, byte
  // by byte, so that no key typed after it is taken from the shell.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
  for (size_t i = typedAt_; i < typed_.size(); ++i) {
    editor_.dropOwedAnswer(typed_[i]);
  }
  while (editor_.owesAnswers()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - Clock::now());
    pollfd wanted = {STDIN_FILENO, POLLIN, 0};
    char byte = 0;
    if (left.count() <= 0 ||
        poll(&wanted, 1, static_cast<int>(left.count())) <= 0 ||
        ::read(STDIN_FILENO, &byte, 1) != 1) {
      return;
    }
    editor_.dropOwedAnswer(byte);
  }
}

void Terminal::restoreModeAtOnce() {
  // A line being typed is ended, so that what the program says next, and
  // then the shell, starts a line of its own.
  if (editing != 0) static_cast<void>(write(STDOUT_FILENO, "\n", 1));
  restoreMode();
}

void Terminal::restoreModeAndSignals() {
  restoreMode();
  size_t i = 0;
  for (int signal : kEnding) sigaction(signal, &actionsBefore[i++], nullptr);
  for (int signal : kStopping) sigaction(signal, &actionsBefore[i++], nullptr);
  sigaction(SIGWINCH, &actionsBefore[i], nullptr);
  sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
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
  stopsBeforePrompt_ = stops;
  return screen_.write(data, size);
}

bool Terminal::takeTerminal() {
  if (mode_ == Mode::kNotYet) {
    mode_ = Mode::kUnedited;
    if (tcgetattr(STDIN_FILENO, &modeFound) != 0) return false;
    size_t i = 0;
    for (int signal : kEnding)
      takeSignal(signal, onEnding, &actionsBefore[i++]);
    for (int signal : kStopping)
      takeSignal(signal, onStop, &actionsBefore[i++]);
    takeSignal(SIGWINCH, onResize, &actionsBefore[i]);
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &maskBefore);
    maskWhileWaiting = maskBefore;
    sigdelset(&maskWhileWaiting, SIGWINCH);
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
  std::string drawn;
  resized = 0;
  std::optional<ShownWords> words;
  if (completions_ != nullptr) words.emplace(*completions_);
  editor_.begin(output_.prompt(), screenColumns(), drawn,
                words ? &*words : nullptr);
  // Stopped since the prompt was written, as a program started in the
  // background is when it takes the terminal: the shell has written its
  // own since.
  if (output_.stopsBeforePrompt() != stops) {
    editor_.redraw(screenColumns(), drawn);
  }
  stopsSeen_ = stops;
  bool quiet = false;  // no key came within the editor's patience
  for (;;) {
    LineEditor::Event event = quiet ? editor_.pause(drawn) : feedTyped(drawn);
    quiet = false;
    if (event != LineEditor::Event::kNone) return handOn(event, drawn);
    // Everything typed so far is on the screen before waiting for more.
    if (int error = writeDrawn(drawn); error != 0) return {0, error};
    if (moreBeforeWaiting(drawn)) continue;
    pollfd wanted = {STDIN_FILENO, POLLIN, 0};
    int patience = editor_.patience();
    timespec wait = {patience / 1000, (patience % 1000) * 1000000L};
    int ready =
        ppoll(&wanted, 1, patience > 0 ? &wait : nullptr, &maskWhileWaiting);
    if (ready == 0) {
      quiet = true;
      continue;
    }
    if (ready < 0) {
      if (errno != EINTR) return {0, errno};
      interrupted(drawn);
      continue;
    }
    if (std::optional<Result> ended = readKeys(drawn)) return *ended;
  }
}

bool Terminal::moreBeforeWaiting(std::string& drawn) {
  // A stop, or a change of width, heard while drawing: its signal has come
  // and gone, and would not cut the wait short.
  if (stops != stopsSeen_ || resized != 0) {
    interrupted(drawn);
    return true;
  }
  // Keys left from a batch drawn in parts: taken before any wait.
  return typedAt_ < typed_.size() || editor_.holding();
}

std::optional<Source::Result> Terminal::readKeys(std::string& drawn) {
  char keys[256];
  ssize_t got = ::read(STDIN_FILENO, keys, sizeof keys);
  if (got > 0) {
    typed_.erase(0, typedAt_);
    typed_.append(keys, static_cast<size_t>(got));
    typedAt_ = 0;
    // The width as it is now, with every batch of keys: a change that came
    // between two reads, whose signal the wait before did not see, is not
    // missed.
    editor_.resize(screenColumns(), drawn);
  } else if (got == 0) {
    return Result{0, 0};
  } else if (errno == EINTR) {
    interrupted(drawn);
  } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
    return Result{0, errno};
  }
  return std::nullopt;
}

std::vector<std::string> Terminal::ShownWords::words() const {
  std::vector<std::string> shown;
  for (const std::string& word : words_.words()) {
    if (std::optional<std::string> form = consoleFormOf(word)) {
      shown.push_back(std::move(*form));
    }
  }
  return shown;
}

LineEditor::Event Terminal::feedTyped(std::string& drawn) {
  std::string_view rest(typed_);
  rest.remove_prefix(typedAt_);
  LineEditor::Event event = editor_.feed(rest, drawn);
  typedAt_ = typed_.size() - rest.size();
  return event;
}

void Terminal::interrupted(std::string& drawn) {
  if (stops != stopsSeen_) {
    // Gone on in the background, the mode is taken here, which stops the
    // program until `fg` (SIGTTOU); the line is drawn once it has the
    // terminal.
    if (editing == 0) static_cast<void>(takeMode());
    stopsSeen_ = stops;
    resized = 0;
    editor_.redraw(screenColumns(), drawn);
  }
  if (resized != 0) {
    resized = 0;
    editor_.resize(screenColumns(), drawn);
  }
}

Source::Result Terminal::handOn(LineEditor::Event event, std::string& drawn) {
  if (int error = writeDrawn(drawn); error != 0) return {0, error};
  completions_ = nullptr;
  if (event == LineEditor::Event::kEndOfInput) return {0, 0};
  ready_ = editor_.line();
  output_.forgetPrompt();
  return {ready_.size(), 0};
}

int Terminal::writeDrawn(std::string& drawn) {
  int error = drawn.empty() ? 0 : screen_.write(drawn.data(), drawn.size());
  drawn.clear();
  return error;
}
