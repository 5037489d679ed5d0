#include "io/console.h"

void Console::flush() {
  put(out_, outLength_);
  outLength_ = 0;
}

void Console::writeLarge(std::string_view text) {
  flush();
  if (text.size() >= kOutputSize) {
    put(text.data(), text.size());
    return;
  }
  text.copy(out_, text.size());
  outLength_ = text.size();
}

void Console::put(const char* data, size_t size) {
  bool outputFailed = failure_ && failure_->stream == Failure::Stream::kOutput;
  if (size == 0 || outputFailed) return;
  int error = sink_.write(data, size);
  if (error != 0 && !failure_) failure_ = {Failure::Stream::kOutput, error};
}

bool Console::fill() {
  if (sourceDone_ || failure_) return false;
  flush();
  if (failure_) return false;
  inPosition_ = 0;
  Source::Result got = source_.read(in_, kInputSize);
  inLength_ = got.size;
  if (got.error != 0) failure_ = {Failure::Stream::kInput, got.error};
  sourceDone_ = inLength_ == 0;
  return !sourceDone_;
}
