// A terminal on standard input and standard output, its lines typed through
// the line editor (line_editor.h): the binding to the terminal itself, its
// mode, its width and the signals that stop or end the program.
//
// At the first read it takes the terminal out of its own line editing and
// echo, for the rest of the run, and leaves it as it found it on every way
// out: when the program ends, however; on SIGINT (Ctrl+C), SIGQUIT, SIGTERM
// and SIGHUP, which then end it as they would have; and on SIGTSTP (Ctrl+Z),
// SIGTTIN and SIGTTOU, which stop it, after which SIGCONT (`fg`) takes the
// terminal again and draws the line anew. Gone on in the background (`bg`),
// or started there (`addrbook &`), it waits for `fg` to take the terminal. The
// mode is changed with TCSADRAIN, so nothing typed ahead is lost, and the
// terminal's own signal keys stay as they were. On a change of the
// terminal's width (SIGWINCH) the editor asks the terminal where its cursor
// went, and draws the line anew on the answer, or after 250 ms without one.
// A signal that was ignored when the program started stays ignored.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "io/charset.h"
#include "io/completions.h"
#include "io/console.h"
#include "io/line_editor.h"

class Terminal final : public Source {
 public:
  // True when standard input and standard output are both terminals.
  static bool present();

  // `screen` is standard output, taking bytes in the console's encoding,
  // `charset`; `unedited` is standard input as any stream reads it, for a
  // terminal whose mode cannot be set.
  Terminal(Charset charset, Source& unedited, Sink& screen);
  ~Terminal() override;

  // Gives a line as typed and edited, with its line feed, or what is left
  // of one; the end of input at Ctrl+D on an empty line. Keys typed ahead
  // wait for the next line. Where the terminal's mode cannot be set, reads
  // as it comes.
  Result read(char* data, size_t size) override;

  // Tab completes the next line edited from `words`.
  void completeNextLineFrom(const GbkCompletions* words) override {
    completions_ = words;
  }

  // The sink for the program's output on its way to the screen. It keeps
  // what was written since the last line feed: the prompt that the next
  // line is typed after.
  Sink& output() { return output_; }

  // Puts the terminal's mode back as it was found, after a line feed that
  // ends the line being typed, for a run that must end at once, without its
  // destructors; a terminal never taken is left alone.
  static void restoreModeAtOnce();

 private:
  class Output final : public Sink {
   public:
    explicit Output(Sink& screen) : screen_(screen) {}
    int write(const char* data, size_t size) override;
    // What was written since the last line feed: the prompt.
    [[nodiscard]] const std::string& prompt() const { return prompt_; }
    // The line typed after the prompt was handed on, and ended it.
    void forgetPrompt() { prompt_.clear(); }
    // How many stops had been when the prompt was last written to.
    [[nodiscard]] int stopsBeforePrompt() const { return stopsBeforePrompt_; }

   private:
    Sink& screen_;
    std::string prompt_;
    int stopsBeforePrompt_ = 0;
  };

  // Sets the editor's mode and takes the signals, once; false where the
  // mode cannot be set.
  bool takeTerminal();
  // Before the terminal is given back at the end: the answers still owed.
  void takeOwedAnswers();
  // Puts the mode and the signals back as they were.
  static void restoreModeAndSignals();
  Result editLine();
  // The words handed to complete from, as the editor takes them: in the
  // console's encoding, converted when Tab asks for them.
  class ShownWords final : public ConsoleCompletions {
   public:
    explicit ShownWords(const GbkCompletions& words) : words_(words) {}
    [[nodiscard]] std::vector<std::string> words() const override;

   private:
    const GbkCompletions& words_;
  };
  // Whether to go on without waiting for keys: after a stop or a change of
  // width heard while drawing, which it takes, or with keys left to take.
  bool moreBeforeWaiting(std::string& drawn);
  // Reads the keys typed, after a wait said there are some; gives the end
  // of input or an error, which ends the line.
  std::optional<Result> readKeys(std::string& drawn);
  // Hands the editor the keys read and not yet taken.
  LineEditor::Event feedTyped(std::string& drawn);
  // Hands on the line the editor ended, or the end of input.
  Result handOn(LineEditor::Event event, std::string& drawn);
  // After a signal cut a wait short: the line drawn anew where the width
  // changed, or where the program was stopped and went on.
  void interrupted(std::string& drawn);
  // Writes what the editor drew, and forgets it; 0, or the write's error.
  int writeDrawn(std::string& drawn);

  LineEditor editor_;
  Source& unedited_;
  Sink& screen_;
  Output output_;
  const GbkCompletions* completions_ = nullptr;
  std::string ready_;  // the line handed on, or what the console left of it
  std::string typed_;  // keys read and not yet edited
  size_t typedAt_ = 0;
  int stopsSeen_ = 0;
  enum class Mode { kNotYet, kEditing, kUnedited } mode_ = Mode::kNotYet;
};
