// Standard input and output as the console's source and sink: the one place
// that knows the operating system. stdio_posix.cc is the POSIX form,
// stdio_windows.cc the Windows one; the build links one of them.
#pragma once

#include "console/io.h"

class StandardInput final : public Source {
 public:
  // Returns what one read of standard input gives, as soon as it gives
  // anything; 0 at end of input or on a read error.
  size_t read(char* data, size_t size) override;
};

class StandardOutput final : public Sink {
 public:
  // Writes all of it, resuming after partial writes; drops what standard
  // output refuses with an error.
  void write(const char* data, size_t size) override;
};
