// Standard input, output and error as the console's source and sinks, what
// `main` binds the dialogue to. stdio_posix.cc is the POSIX form, with the
// terminal's line editing beside it (terminal_posix.h); stdio_windows.cc the
// Windows one, with its console's wide characters (widechar_windows.h). The
// build links one of them.
//
// Each tells an error from the end of input and from "not yet": an
// interrupted call is made again, a stream that cannot take or give bytes yet
// (EAGAIN) is waited for, a write that takes nothing is the error EIO, and
// any other error is returned as it is.
#pragma once

#include <optional>

#include "io/charset.h"
#include "io/console.h"
#ifndef _WIN32
#include "io/terminal_posix.h"
#endif

class StandardInput final : public Source {
 public:
  Result read(char* data, size_t size) override;
#ifdef _WIN32
  // A Windows console's input comes as UTF-8; redirected, as GBK bytes.
  [[nodiscard]] Charset typedCharset() const override;
  // At a console, Tab completes the next line read from `words`; elsewhere
  // it is typed as it is.
  void completeNextLineFrom(const GbkCompletions* words) override {
    words_ = words;
  }

 private:
  const GbkCompletions* words_ = nullptr;
#endif
};

// Standard output, or standard error.
class StandardOutput final : public Sink {
 public:
  enum Stream { kOutput = 1, kError = 2 };  // their file descriptors

  explicit StandardOutput(Stream stream = kOutput) : fd_(stream) {}

  int write(const char* data, size_t size) override;

 private:
  int fd_;
};

// Standard input and output as the console's source and sink. Where both
// are a terminal, on POSIX, lines are typed through the line editor, which
// edits characters of the console's encoding; anywhere else they are read as
// they come. A Windows console edits its lines itself.
class StandardStreams {
 public:
  StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  Source& input() { return *input_; }
  Sink& output() { return *output_; }

  // Leaves a terminal that the line editor took as it was found, the line
  // being typed ended, for a run that ends at once (out of memory); nothing
  // elsewhere.
  static void restoreTerminal();

 private:
  StandardInput standardInput_;
  StandardOutput standardOutput_;
#ifndef _WIN32
  std::optional<Terminal> terminal_;
#endif
  Source* input_ = &standardInput_;
  Sink* output_ = &standardOutput_;
};
