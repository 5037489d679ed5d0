// The console as the dialogue sees it: bytes come in from a Source and go out
// to a Sink, both behind one Console that buffers each way.
//
// Output is gathered and handed to the sink only when the console is about to
// wait for more input, when the buffer is full, and on flush(): every prompt is
// out before the program waits, and a scripted run makes few writes. `main`
// binds the console to standard input and output (stdio.h); tests, benchmarks
// and fuzzers bind it to memory (memory_io.h).
//
// Reading bytes and words knows no encoding. The one place where it meets the
// console's is decodeWord(), at the end of this file.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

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

  // A source that converts what is typed into GBK itself (a Windows
  // console's) gives this byte, which no GBK text holds, in place of a word
  // with a character that GBK cannot hold.
  static constexpr char kNoGbkForm = '\xff';
  // True for such a source; a source of bytes as typed gives 0xFF as it is.
  [[nodiscard]] virtual bool marksNoGbkForm() const { return false; }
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
  // get() and peek() give a byte as 0..255, or kEnd.
  static constexpr int kEnd = -1;
  // Output goes in writes of up to 64 KiB. Input comes in reads of up to
  // 16 KiB: a person's line is far shorter, and a script's reads stay few.
  static constexpr size_t kOutputSize = size_t{64} * 1024;
  static constexpr size_t kInputSize = size_t{16} * 1024;

  // The read or write error that stopped the dialogue.
  struct Failure {
    enum class Stream { kInput, kOutput };
    Stream stream;
    int error;  // an errno value
  };

  // The buffers are left unset: bytes are read only after they are written,
  // and clearing them would cost every run's start its time and memory.
  // cppcheck-suppress uninitMemberVar
  Console(Source& source, Sink& sink) : source_(source), sink_(sink) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() { flush(); }

  void write(std::string_view text) {
    if (text.size() > kOutputSize - outLength_) {
      writeLarge(text);
      return;
    }
    text.copy(out_ + outLength_, text.size());
    outLength_ += text.size();
  }

  // Hands everything written so far to the sink. After an output error,
  // drops it: nothing is written after one.
  void flush();

  // Takes the next byte. Where there is none, at the end of input or after
  // an error, returns kEnd and marks the console ended(), since the reader
  // wanted a byte that will never come.
  int get() {
    if (inPosition_ == inLength_ && !fill()) {
      ended_ = true;
      return kEnd;
    }
    return static_cast<unsigned char>(in_[inPosition_++]);
  }

  // Looks at the next byte without taking it; kEnd where there is none. The
  // end of input found here does not count as ended(): a word may finish at
  // the end of input. An error does.
  int peek() {
    if (inPosition_ == inLength_ && !fill()) return kEnd;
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

  [[nodiscard]] bool marksNoGbkForm() const { return source_.marksNoGbkForm(); }

 private:
  void writeLarge(std::string_view text);
  // Hands `size` bytes to the sink, keeping its first error.
  void put(const char* data, size_t size);
  // Flushes output, then waits for more input. False at the end of input and
  // after an error.
  bool fill();

  Source& source_;
  Sink& sink_;
  size_t inPosition_ = 0;
  size_t inLength_ = 0;
  bool sourceDone_ = false;
  bool ended_ = false;
  std::optional<Failure> failure_;
  size_t outLength_ = 0;
  char in_[kInputSize];
  char out_[kOutputSize];
};

// Space, tab, line feed, vertical tab, form feed and carriage return separate
// words, so CRLF line ends work. So does a NUL byte: a field is a
// zero-terminated string and can never hold one.
inline bool isSeparator(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}

// One word as typed, as the GBK bytes that are stored and compared: its first
// bytes, enough for the widest field, and its whole length. A longer word is
// taken whole but kept only in part, so that it is known to be too long
// without being stored anywhere.
struct Word {
  static constexpr size_t kKept = 12;

  // Why a word has no GBK form. Only a console that does not speak GBK, whose
  // words are converted as they are read, can refuse one.
  enum class Problem { kNone, kNotUtf8, kNotGbk };

  // The word, zero-terminated; for a word longer than kKept, its first kKept
  // bytes only, so check fits() before using it as a whole.
  [[nodiscard]] const char* text() const { return kept; }
  [[nodiscard]] std::string_view view() const {
    return {kept, length < kKept ? length : kKept};
  }
  // True for a word with a GBK form of at most `maxLength` bytes.
  [[nodiscard]] bool fits(size_t maxLength) const {
    return problem == Problem::kNone && length <= maxLength;
  }

  char kept[kKept + 1] = {};
  size_t length = 0;
  Problem problem = Problem::kNone;
};

// How many bytes the GBK character that starts with `first` takes: two after
// a lead byte (0x81 to 0xFE), one otherwise.
inline size_t gbkCharacterSize(char first) {
  auto byte = static_cast<unsigned char>(first);
  return byte >= 0x81 && byte <= 0xfe ? 2 : 1;
}

// Skips separators, then takes every byte up to the next separator, leaving
// that one unread, and makes a Word of them with decodeWord(); a word that the
// source marked as having no GBK form is one, whatever the console. When input
// ends or fails before a word begins, gives an empty Word with the console
// ended(); after an error met within the word, the console is ended() too.
Word readWord(Console& console);

// Skips separators, then takes an optional sign and the digits after it,
// leaving the next byte unread. Anything else there, a sign with no digit
// after it or a number too big for an int, is taken up to the next separator
// as one word and gives nullopt. Gives nullopt with the console ended() when
// input ends or fails before anything is read.
std::optional<int> readNumber(Console& console);

// How many typed bytes of a word are kept for decoding. A word typed longer
// than this can only be too long: even in UTF-8, whose Chinese characters
// take three bytes to GBK's two, it has more than Word::kKept bytes of GBK.
constexpr size_t kTypedKept = 3 * Word::kKept;

// Makes a Word of the bytes typed, in the console's encoding: `typed` holds
// the first kTypedKept of them at most, `typedLength` counts them all.
// Defined by the encoding file a program links: encoding_gbk.cc stores the
// bytes as typed, encoding_utf8.cc converts them to GBK (encoding.h).
Word decodeWord(std::string_view typed, size_t typedLength);
