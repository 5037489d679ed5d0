/*
 * Moves the console's buffers: fill() flushes before it reads, so a failed write stops the read
 * too, and only the first failure is recorded.
 */
#include "io/console.h"

void Console::flush() {
  // After a read error output still goes out; only a failed write stops it.
  bool outputFailed = failure_ && failure_->stream == Failure::Stream::kOutput;
  if (!out_.empty() && !outputFailed) {
    int error = sink_.write(out_.data(), out_.size());
    if (error != 0 && !failure_) failure_ = {Failure::Stream::kOutput, error};
  }
  out_.clear();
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
