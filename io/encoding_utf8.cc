// A console that speaks UTF-8. The program goes on storing, comparing and
// measuring GBK: each typed word is converted to GBK as it is read, and all
// output, texts and stored fields alike, is converted to UTF-8 as it is
// written. Both go through the C library's iconv.
#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "io/encoding.h"

namespace {

// One direction of conversion through iconv.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (!ok()) error_ = errno != 0 ? errno : EINVAL;
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }

  // iconv_open's documented failure is the value (iconv_t)-1.
  [[nodiscard]] bool ok() const {
    return cd_ !=
           reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  // Converts what it can of [*in, *in + *inLeft) into [*out, *out +
  // *outLeft), moving both along; errno says why it stopped short.
  bool convert(const char** in, size_t* inLeft, char** out, size_t* outLeft) {
    // iconv takes char** for its input, though it never writes through it.
    char** input = const_cast<char**>(in);
    return iconv(cd_, input, inLeft, out, outLeft) != static_cast<size_t>(-1);
  }

  // Forgets any state left by a conversion that stopped short.
  void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  // All of `text` converted, where each byte of it takes at most
  // `bytesPerByte` bytes converted; nullopt where it does not convert whole.
  std::optional<std::string> whole(std::string_view text, size_t bytesPerByte) {
    if (!ok()) return std::nullopt;
    std::string converted(bytesPerByte * text.size(), '\0');
    const char* in = text.data();
    size_t inLeft = text.size();
    char* out = converted.data();
    size_t outLeft = converted.size();
    if (!convert(&in, &inLeft, &out, &outLeft)) {
      reset();
      return std::nullopt;
    }
    converted.resize(converted.size() - outLeft);
    return converted;
  }

  // Why iconv_open failed, as an errno value; 0 when it did not.
  [[nodiscard]] int error() const { return error_; }

 private:
  iconv_t cd_;
  int error_ = 0;
};

// Typed words convert one at a time through a converter opened once.
Iconv& toGbk() {
  static Iconv converter("GBK", "UTF-8");
  return converter;
}

// Valid UTF-8 is what converts to UTF-32 without a fault.
Iconv& toUtf32() {
  static Iconv converter("UTF-32LE", "UTF-8");
  return converter;
}

bool isUtf8(std::string_view typed) {
  return toUtf32().whole(typed, 4).has_value();
}

// Converts GBK output to UTF-8 on its way to the console, one write for each
// write it is given that fits its buffer: a GBK character of two bytes takes
// three in UTF-8, so a console's full buffer fits, with a character carried
// over from the last; a larger write goes on in as many as it takes. A
// character that a buffer boundary splits waits for its second byte; a byte
// that is no GBK at all (none of the program's texts or stored fields has one)
// shows as '?'.
class Converter final : public Sink {
 public:
  // The buffer is left unset: bytes are read from it only after they are
  // written, and zeroing 96 KiB would cost every start.
  // cppcheck-suppress uninitMemberVar
  explicit Converter(Sink& out) : out_(out), toUtf8_("UTF-8", "GBK") {}

  int write(const char* data, size_t size) override {
    int error = 0;
    if (waiting_ != 0 && size > 0) {
      const char pair[2] = {waiting_, data[0]};
      waiting_ = 0;
      error = convert(pair, 2);
      ++data;
      --size;
    }
    if (error == 0) error = convert(data, size);
    return error != 0 ? error : handOn();
  }

  // Why the converter to UTF-8 could not be opened; 0 when it was.
  [[nodiscard]] int openingError() const { return toUtf8_.error(); }

 private:
  // Converts into the buffer, handing it on whenever it is full. Returns 0,
  // or the error of the write that stopped it.
  int convert(const char* data, size_t size) {
    while (size > 0) {
      char* out = utf8_ + used_;
      size_t outLeft = sizeof utf8_ - used_;
      bool done = toUtf8_.convert(&data, &size, &out, &outLeft);
      int why = errno;
      used_ = sizeof utf8_ - outLeft;
      if (done) return 0;
      int error = 0;
      if (why == E2BIG) {
        error = handOn();
      } else if (why == EINVAL &&
                 size == 1) {  // a split character's first byte
        waiting_ = *data;
        return 0;
      } else {
        if (used_ == sizeof utf8_) error = handOn();
        utf8_[used_++] = '?';
        ++data;
        --size;
        toUtf8_.reset();
      }
      if (error != 0) return error;
    }
    return 0;
  }

  // Hands the converted bytes on; returns the write's error, or 0.
  int handOn() {
    int error = used_ > 0 ? out_.write(utf8_, used_) : 0;
    used_ = 0;
    return error;
  }

  Sink& out_;
  Iconv toUtf8_;
  char waiting_ = 0;
  size_t used_ = 0;
  char utf8_[Console::kOutputSize / 2 * 3 + 3];
};

}  // namespace

const Charset kConsoleCharset = Charset::kUtf8;

EncodedOutput::EncodedOutput(Sink& out) : out_(out) {
  auto converter = std::make_unique<Converter>(out);
  // The output's converter, and the two that read typed words, opened once
  // for the run.
  conversionError_ = converter->openingError();
  if (conversionError_ == 0) conversionError_ = toGbk().error();
  if (conversionError_ == 0) conversionError_ = toUtf32().error();
  converter_ = std::move(converter);
}
EncodedOutput::~EncodedOutput() = default;

std::optional<std::string> consoleFormOf(std::string_view gbk) {
  static Iconv toUtf8("UTF-8", "GBK");
  // A character of GBK takes at most three bytes of UTF-8.
  return toUtf8.whole(gbk, 3);
}

Word decodeUtf8Word(std::string_view typed, size_t keep) {
  Word word;
  // GBK takes no more bytes than UTF-8 for the characters it has; twice as
  // many leaves room to spare.
  std::optional<std::string> gbk = toGbk().whole(typed, 2);
  if (!gbk) {
    word.problem =
        isUtf8(typed) ? Word::Problem::kNoGbkForm : Word::Problem::kBadUtf8;
    return word;
  }
  std::string_view converted(*gbk);
  // The C library drops some characters GBK cannot hold (the tag characters
  // U+E0000 to U+E007F) without a word: a character that came out as no
  // bytes had no GBK form either.
  if (charactersIn(Charset::kGbk, converted) !=
      charactersIn(Charset::kUtf8, typed)) {
    word.problem = Word::Problem::kNoGbkForm;
    return word;
  }
  word.kept = converted.substr(0, keep);
  word.length = converted.size();
  return word;
}
