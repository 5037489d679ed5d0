#include "io/console.h"

#include <cstring>
#include <string>

void Console::flush() {
  handOn({out_.get(), outSize_});
  outSize_ = 0;
}

void Console::handOn(std::string_view shown) {
  bool outputFailed = failure_ && failure_->stream == Failure::Stream::kOutput;
  if (!shown.empty() && !outputFailed) {
    int error = sink_.write(shown.data(), shown.size());
    if (error != 0 && !failure_) failure_ = {Failure::Stream::kOutput, error};
  }
}

// Out of line: inlined where the caller's bytes have a known bound (a row of
// the listing), gcc copies them with a `rep movsq`, which made the GBK
// build's long session 5% slower than the C library's copy does.
void Console::put(std::string_view shown) {
  if (outSize_ + shown.size() > kOutputSize) {
    flush();
    // A text larger than the buffer goes whole.
    if (shown.size() > kOutputSize) return handOn(shown);
  }
  std::memcpy(out_.get() + outSize_, shown.data(), shown.size());
  outSize_ += shown.size();
}

void Console::writeConverted(std::string_view gbk) {
  // Room for the most the bytes can take, and the byte written over.
  const size_t most = kShownBytesPerByte * gbk.size() + 1;
  if (outSize_ + most > kOutputSize) {
    flush();
    if (most > kOutputSize) return handOn(shownForm(gbk));
  }
  outSize_ =
      static_cast<size_t>(putShown(gbk, out_.get() + outSize_) - out_.get());
}

bool Console::fill() {
  if (sourceDone_ || failure_) return false;
  flush();
  if (failure_) return false;
  inPosition_ = 0;
  Source::Result got = source_.read(in_.get(), kInputSize);
  inSize_ = got.size;
  if (got.error != 0) failure_ = {Failure::Stream::kInput, got.error};
  sourceDone_ = got.size == 0;
  return !sourceDone_;
}
