// The console as the dialogue sees it: bytes come in from a Source and go out
// to a Sink, both behind one Console that buffers each way.
//
// Output is written in GBK and gathered as the console shows it (encoding.h),
// then handed to the sink only when the console is about to wait for more
// input, when the buffer is full, and on flush(): every prompt is out before
// the program waits, and a scripted run makes few writes. `main`
// binds the console to standard input and output (stdio.h); tests and fuzzers
// bind it to memory (memory_io.h). How bytes become words is words.h.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/charset.h"
#include "io/completions.h"
#include "io/encoding.h"
#include "io/text.h"

// Where input comes from.
class Source {
 public:
  // What one read gave: `size` bytes; or, with `size` 0, the end of input
  // when `error` is 0, and a read error, as an errno value, when it is not.
  struct Result {
    size_t size;
    int error;
  };

  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  virtual ~Source() = default;

  // Reads at most `size` bytes into `data`, waiting until at least one is
  // there, or until input ends or fails.
  virtual Result read(char* data, size_t size) = 0;

  // The encoding of the bytes it gives: the console's, unless the source
  // converts what is typed itself (a Windows console's gives UTF-8, whatever
  // the build). A typed word is decoded from it (encoding.h).
  [[nodiscard]] virtual Charset typedCharset() const { return kConsoleCharset; }

  // Tab completes the next line typed from `words`, where the source edits
  // lines (a terminal's does); nullptr takes them back. The source keeps
  // the pointer for that one line, and drops it once the line is read.
  virtual void completeNextLineFrom(const GbkCompletions* /*words*/) {}
};

// Where output goes.
class Sink {
 public:
  Sink() = default;
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  virtual ~Sink() = default;

  // Writes all `size` bytes of `data`, waiting while the far end cannot take
  // more. Returns 0, or the errno value of the error that stopped it.
  virtual int write(const char* data, size_t size) = 0;
};

class Console {
 public:
  // get() and peek() give a byte as 0..255, or kNoByte.
  static constexpr int kNoByte = -1;
  // Output goes to the sink in writes of at most 64 KiB, a pipe's whole
  // buffer, so that no write waits for a reader halfway (a text larger
  // than that goes whole). Input comes in reads of up to 16 KiB: a person's
  // line is far shorter, and a script's reads stay few.
  static constexpr size_t kOutputSize = size_t{64} * 1024;
  static constexpr size_t kInputSize = size_t{16} * 1024;

  // The read or write error that stopped the dialogue.
  struct Failure {
    enum class Stream { kInput, kOutput };
    Stream stream;
    int error;  // an errno value
  };

  Console(Source& source, Sink& sink) : source_(source), sink_(sink) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() { flush(); }

  // Writes GBK bytes, whole characters of them: on a UTF-8 console each
  // write is converted by itself.
  void write(std::string_view gbk) {
    if (kConsoleCharset == Charset::kUtf8) {
      writeConverted(gbk);
    } else {
      put(gbk);
    }
  }
  // Writes one of the program's texts, which a UTF-8 console converts once:
  // on the benchmark's long session, whose output is mostly the menu, that
  // took the UTF-8 build from 1.8 times the GBK build's time, each text
  // converted as it was written, to 1.26.
  void write(const Text& text) {
    put(kConsoleCharset == Charset::kUtf8 ? text.shown()
                                          : std::string_view(text));
  }

  // Hands everything written so far to the sink. After an output error,
  // drops it: nothing is written after one.
  void flush();

  // Takes the next byte. Where there is none, at the end of input or after
  // an error, returns kNoByte and marks the console ended(), since the reader
  // wanted a byte that will never come.
  int get() {
    if (inPosition_ == inSize_ && !fill()) {
      ended_ = true;
      return kNoByte;
    }
    return static_cast<unsigned char>(in_[inPosition_++]);
  }

  // Looks at the next byte without taking it; kNoByte where there is none. The
  // end of input found here does not count as ended(): a word may finish at
  // the end of input. An error does.
  int peek() {
    if (inPosition_ == inSize_ && !fill()) return kNoByte;
    return static_cast<unsigned char>(in_[inPosition_]);
  }

  // True once the dialogue must stop: a read found the end of input where it
  // needed a byte, or a read or write failed. Every reader looks here, and
  // stops.
  [[nodiscard]] bool ended() const { return ended_ || failure_.has_value(); }

  // The first read or write error, if one ended the dialogue.
  [[nodiscard]] const std::optional<Failure>& failure() const {
    return failure_;
  }

  // Tab completes the next line typed from `words`, in GBK, that line only
  // (Source::completeNextLineFrom()); nullptr takes them back before it.
  void completeNextLineFrom(const GbkCompletions* words) {
    source_.completeNextLineFrom(words);
  }

  // The encoding of the bytes typed (Source::typedCharset()).
  [[nodiscard]] Charset typedCharset() const { return source_.typedCharset(); }

 private:
  // Flushes output, then waits for more input. False at the end of input and
  // after an error.
  bool fill();

  // Adds bytes as the console shows them to the output.
  void put(std::string_view shown);
  // Adds GBK bytes to the output, converted as a UTF-8 console shows them.
  void writeConverted(std::string_view gbk);
  // Hands `shown` to the sink, unless output failed already; a failure is
  // kept.
  void handOn(std::string_view shown);

  Source& source_;
  Sink& sink_;
  // The last read's bytes, inSize_ of them. Left unset, not zeroed: a
  // read writes only what it reads, so a start on a pipe touches one page
  // of it rather than four. Zeroed, with the line editor's code and tables
  // grown beside it, a start's peak memory was 1.10 to 1.11 times the
  // benchmark's minimal program's (bound 1.1); unset, 1.02 to 1.06.
  std::unique_ptr<char[]> in_{new char[kInputSize]};
  size_t inSize_ = 0;
  size_t inPosition_ = 0;
  bool sourceDone_ = false;
  bool ended_ = false;
  std::optional<Failure> failure_;
  // Written, and not yet handed to the sink, outSize_ bytes; left unset, as
  // the input is.
  std::unique_ptr<char[]> out_{new char[kOutputSize]};
  size_t outSize_ = 0;
};
