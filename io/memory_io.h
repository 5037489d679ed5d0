// A console source and sink in memory, for tests and fuzzers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/console.h"

// Gives the bytes of `input` in reads of at most `chunk` bytes each, then the
// end of input, or the error `failAtEnd` in its place. Counts the reads.
class MemorySource final : public Source {
 public:
  explicit MemorySource(std::string_view input, size_t chunk = SIZE_MAX,
                        int failAtEnd = 0)
      : rest_(input), chunk_(chunk), failAtEnd_(failAtEnd) {}

  Result read(char* data, size_t size) override {
    size_t n = std::min({size, chunk_, rest_.size()});
    rest_.copy(data, n);
    rest_.remove_prefix(n);
    ++reads;
    return {n, n == 0 ? failAtEnd_ : 0};
  }

  // How much of the input no read has taken yet.
  size_t unread() const { return rest_.size(); }

  int reads = 0;

 private:
  std::string_view rest_;
  size_t chunk_;
  int failAtEnd_;
};

// Keeps everything written, and counts the writes and the largest. Once
// `failWith` is set, every write fails with it and keeps nothing.
class MemorySink final : public Sink {
 public:
  int write(const char* data, size_t size) override {
    ++writes;
    largest = std::max(largest, size);
    if (failWith != 0) return failWith;
    text.append(data, size);
    return 0;
  }

  std::string text;
  int writes = 0;
  size_t largest = 0;
  int failWith = 0;
};

// A console over `input` and a sink in memory, for a test that reads and
// writes through it: `auto& [source, sink, console] = typed;`.
struct MemoryConsole {
  explicit MemoryConsole(std::string_view input, size_t chunk = SIZE_MAX,
                         int failAtEnd = 0)
      : source(input, chunk, failAtEnd), console(source, sink) {}

  MemorySource source;
  MemorySink sink;
  Console console;
};
