// A console that speaks UTF-8. The program goes on storing, comparing and
// measuring GBK: each typed word is converted to GBK as it is read, and all
// output is converted to UTF-8 as it is written, the program's own texts
// once for the run (text.h). Both go through the C library's iconv.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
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

// What each GBK character shows as in UTF-8, asked of iconv the first time
// it comes and kept for the run, found by its first byte and the byte after
// it. One entry packs the UTF-8 bytes (three at most, the low three bytes),
// how many they are (bits 24 and 25) and how many GBK bytes they stand for
// (bits 26 and 27); 0 is not asked yet. The table's 128 KiB come zeroed
// from the system, and only the pages of the characters used are touched.
class Shown {
 public:
  explicit Shown(Iconv& toUtf8) : toUtf8_(toUtf8), table_(zeroedTable()) {}
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;
  ~Shown() { std::free(table_); }

  // What the bytes from `lead` (0x80 or more) show as, `next` the byte after
  // it.
  uint32_t of(unsigned char lead, unsigned char next) {
    uint32_t& entry = table_[(lead - 0x80) << 8 | next];
    if (entry == 0) entry = ask(lead, next);
    return entry;
  }
  static size_t size(uint32_t entry) { return entry >> 24 & 3; }
  static size_t taken(uint32_t entry) { return entry >> 26; }

 private:
  static constexpr size_t kEntries = size_t{0x80} << 8;

  // calloc, failing as operator new does: the new-handler, then bad_alloc.
  static uint32_t* zeroedTable() {
    for (;;) {
      if (void* table = std::calloc(kEntries, sizeof(uint32_t))) {
        return static_cast<uint32_t*>(table);
      }
      std::new_handler handler = std::get_new_handler();
      if (handler == nullptr) throw std::bad_alloc();
      handler();
    }
  }

  struct Outcome {
    bool whole = false;
    bool incomplete = false;
    uint32_t entry = 0;
  };

  Outcome convert(const char* bytes, size_t size) {
    Outcome outcome;
    unsigned char utf8[3] = {};
    const char* in = bytes;
    size_t inLeft = size;
    char* out = reinterpret_cast<char*>(utf8);
    size_t outLeft = sizeof utf8;
    outcome.whole = toUtf8_.convert(&in, &inLeft, &out, &outLeft);
    outcome.incomplete = !outcome.whole && errno == EINVAL;
    if (!outcome.whole) toUtf8_.reset();
    outcome.entry = pack(utf8, sizeof utf8 - outLeft, size - inLeft);
    return outcome;
  }

  static uint32_t pack(const unsigned char* utf8, size_t size, size_t taken) {
    return uint32_t{utf8[0]} | uint32_t{utf8[1]} << 8 |
           uint32_t{utf8[2]} << 16 | static_cast<uint32_t>(size) << 24 |
           static_cast<uint32_t>(taken) << 26;
  }

  // A byte that converts alone is a character of its own; one that begins a
  // character takes the next with it where the two convert; any other shows
  // as '?', and the byte after it is read anew.
  uint32_t ask(unsigned char lead, unsigned char next) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(next)};
    Outcome alone = convert(pair, 1);
    if (alone.whole) return alone.entry;
    if (alone.incomplete) {
      Outcome both = convert(pair, 2);
      if (both.whole && taken(both.entry) == 2) return both.entry;
    }
    const unsigned char question[3] = {'?', 0, 0};
    return pack(question, 1, 1);
  }

  Iconv& toUtf8_;
  uint32_t* table_;
};

// The converter to UTF-8, opened once for the run, and what each character
// shows as through it.
Iconv& toUtf8() {
  static Iconv converter("UTF-8", "GBK");
  return converter;
}

Shown& shown() {
  static Shown table(toUtf8());
  return table;
}

// An entry's top byte for two bytes shown as three, as most are.
constexpr uint32_t kTwoAsThree = 3 | 2 << 2;

// The character of `entry` put at `out`, where there is room for four bytes;
// gives the end of it.
char* put(char* out, uint32_t entry) {
  // Four bytes at once where the entry's first three are the character's
  // bytes in memory's order; the fourth is written over next, or never read.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(out, &entry, 4);
#else
  out[0] = static_cast<char>(entry & 0xFF);
  out[1] = static_cast<char>(entry >> 8 & 0xFF);
  out[2] = static_cast<char>(entry >> 16 & 0xFF);
#endif
  return out + (Shown::size(entry) == 3 ? 3 : Shown::size(entry));
}

// Puts the character at `at` of `bytes` (0x80 or more), `size` of them, at
// `out`, and the next with it where both are two bytes shown as three,
// moving `out` on; gives where the next character starts.
size_t character(Shown& table, const unsigned char* bytes, size_t at,
                 size_t size, char*& out) {
  // Two characters at once: their entries are looked up side by side.
  if (at + 4 <= size && bytes[at + 2] >= 0x80) {
    const uint32_t first = table.of(bytes[at], bytes[at + 1]);
    const uint32_t second = table.of(bytes[at + 2], bytes[at + 3]);
    if (first >> 24 == kTwoAsThree && second >> 24 == kTwoAsThree) {
      put(out, first);
      put(out + 3, second);
      out += 6;
      return at + 4;
    }
  }
  // A first byte that ends the text has no second: 0 makes no character.
  const uint32_t entry = table.of(bytes[at], at + 1 < size ? bytes[at + 1] : 0);
  out = put(out, entry);
  // A branch the processor guesses right, where adding the count would make
  // each character wait for the last one's entry.
  return at + (Shown::taken(entry) == 2 ? 2 : 1);
}

}  // namespace

const Charset kConsoleCharset = Charset::kUtf8;

int conversionError() {
  // The output's converter, and the two that read typed words.
  int error = toUtf8().error();
  if (error == 0) error = toGbk().error();
  if (error == 0) error = toUtf32().error();
  return error;
}

// ASCII is copied eight bytes at a time, the rest a character or two at a
// time from the table of what each shows as. On the benchmark's long session
// the UTF-8 build took 5.7 times the GBK build's time with iconv asked for
// every write; 4.5 with each character asked once but byte by byte, each
// checking the room, and adding each entry's counts; 3.4 with the room
// checked once for many bytes; 2.1 with the counts' common values taken by
// a branch; 2.0 with two characters at a time; 1.8 with a character's bytes
// stored at once.
char* putShown(std::string_view gbk, char* out) {
  Shown& table = shown();
  const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
  const size_t size = gbk.size();
  size_t at = 0;
  while (at < size) {
    uint64_t eight = 0;
    if (at + 8 <= size) std::memcpy(&eight, bytes + at, 8);
    if (at + 8 <= size && (eight & 0x8080808080808080U) == 0) {
      std::memcpy(out, &eight, 8);
      out += 8;
      at += 8;
      continue;
    }
    // The ASCII before the next character that is not, then that character
    // and any that follow it straight.
    while (at < size && bytes[at] < 0x80) {
      *out++ = static_cast<char>(bytes[at++]);
    }
    while (at < size && bytes[at] >= 0x80) {
      at = character(table, bytes, at, size, out);
    }
  }
  return out;
}

std::optional<std::string> consoleFormOf(std::string_view gbk) {
  // A character of GBK takes at most three bytes of UTF-8.
  return toUtf8().whole(gbk, kShownBytesPerByte);
}

Word decodeUtf8Word(std::string_view typed, size_t keep) {
  Word word;
  // ASCII is the same bytes in both; most words are ASCII alone.
  if (std::all_of(typed.begin(), typed.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
      })) {
    word.kept = typed.substr(0, keep);
    word.length = typed.size();
    return word;
  }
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
