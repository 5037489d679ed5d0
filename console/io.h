// The console as the dialogue sees it: bytes come in from a Source and go out
// to a Sink, both behind one Console that buffers each way.
//
// Output is gathered and handed to the sink only when the console is about to
// wait for more input, when the buffer is full, and on flush(): every prompt is
// out before the program waits, and a scripted run makes few writes. `main`
// binds the console to standard input and output (stdio.h); tests, benchmarks
// and fuzzers bind it to memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Where input comes from. Never owned through this base, so its destructor
// is protected and not virtual.
class Source {
 public:
  // Reads at most `size` bytes into `data`, waiting until at least one is
  // there. Returns how many it read; 0 means input has ended for good.
  virtual size_t read(char* data, size_t size) = 0;

 protected:
  Source() = default;
  Source(const Source&) = default;
  Source& operator=(const Source&) = default;
  ~Source() = default;
};

// Where output goes. Like Source, never owned through this base.
class Sink {
 public:
  // Takes all `size` bytes of `data`, or as many as the far end accepts.
  virtual void write(const char* data, size_t size) = 0;

 protected:
  Sink() = default;
  Sink(const Sink&) = default;
  Sink& operator=(const Sink&) = default;
  ~Sink() = default;
};

class Console {
 public:
  // get() and peek() give a byte as 0..255, or kEnd.
  static constexpr int kEnd = -1;
  // Output goes in 64 KiB writes. Input comes in reads of up to 16 KiB: a
  // person's line is far shorter, and a script's reads stay few.
  static constexpr size_t kOutputSize = size_t{64} * 1024;
  static constexpr size_t kInputSize = size_t{16} * 1024;

  // The buffers are left unset: bytes are read only after they are written,
  // and clearing them would cost every run's start its time and memory.
  // cppcheck-suppress uninitMemberVar
  Console(Source& source, Sink& sink) : source_(source), sink_(sink) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() { flush(); }

  void write(std::string_view text) {
    if (text.size() > kOutputSize - outLength_) {
      writeSlow(text);
      return;
    }
    text.copy(out_ + outLength_, text.size());
    outLength_ += text.size();
  }

  // Room for up to kClaimMax bytes at the end of the output, for text put
  // together in place; commit() then keeps what was put there. There is
  // always room: the buffer has kClaimMax spare bytes past its size.
  static constexpr size_t kClaimMax = 128;
  char* claim() { return out_ + outLength_; }
  void commit(const char* end) {
    outLength_ = static_cast<size_t>(end - out_);
    if (outLength_ >= kOutputSize) spill();
  }

  // Hands everything written so far to the sink.
  void flush();

  // Takes the next byte. At end of input returns kEnd and marks the console
  // ended(), since the reader wanted a byte that will never come.
  int get() {
    if (inPosition_ == inLength_ && !fill()) {
      ended_ = true;
      return kEnd;
    }
    return static_cast<unsigned char>(in_[inPosition_++]);
  }

  // Looks at the next byte without taking it; kEnd at end of input, which
  // does not count as ended(): a word may finish at the end of input.
  int peek() {
    if (inPosition_ == inLength_ && !fill()) return kEnd;
    return static_cast<unsigned char>(in_[inPosition_]);
  }

  // True once a read found the end of input where it needed a byte. The
  // dialogue stops there.
  [[nodiscard]] bool ended() const { return ended_; }

 private:
  void writeSlow(std::string_view text);
  // Hands over a whole buffer and keeps what was claimed past it.
  void spill();
  // Flushes output, then waits for more input. False at end of input.
  bool fill();

  Source& source_;
  Sink& sink_;
  size_t inPosition_ = 0;
  size_t inLength_ = 0;
  bool sourceDone_ = false;
  bool ended_ = false;
  size_t outLength_ = 0;
  char in_[kInputSize];
  char out_[kOutputSize + kClaimMax];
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

// Skips separators, then takes every byte up to the next separator, leaving
// that one unread, and makes a Word of them in the console's encoding
// (encoding.h). Returns false, with the console ended(), when input ends
// before a word begins.
bool readWord(Console& console, Word* word);

// Skips separators, then takes an optional sign and the digits after it,
// leaving the next byte unread. Anything else there, a sign with no digit
// after it or a number too big for an int, is taken up to the next separator
// as one word and gives nullopt. Gives nullopt with the console ended() when
// input ends before anything is read.
std::optional<int> readNumber(Console& console);
