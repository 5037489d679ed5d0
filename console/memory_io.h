// A console source and sink in memory, for tests, benchmarks and fuzzers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/io.h"

// Gives the bytes of `input` in reads of at most `chunk` bytes each, then end
// of input. Counts the reads.
class MemorySource final : public Source {
 public:
  explicit MemorySource(std::string_view input, size_t chunk = SIZE_MAX)
      : rest_(input), chunk_(chunk) {}

  size_t read(char* data, size_t size) override {
    size_t n = std::min({size, chunk_, rest_.size()});
    rest_.copy(data, n);
    rest_.remove_prefix(n);
    ++reads;
    return n;
  }

  // How much of the input no read has taken yet.
  size_t unread() const { return rest_.size(); }

  int reads = 0;

 private:
  std::string_view rest_;
  size_t chunk_;
};

// Keeps everything written, and counts the writes.
class MemorySink final : public Sink {
 public:
  void write(const char* data, size_t size) override {
    text.append(data, size);
    ++writes;
  }

  std::string text;
  int writes = 0;
};
