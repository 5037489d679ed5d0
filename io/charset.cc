/*
 * Splits GBK or UTF-8 bytes into characters and tells how a terminal shows each one. The length
 * comes from the first byte alone; nextCharacter clips it to the text, and the functions that walk
 * a text advance by what it returns. Width, combining and word questions look the character up in
 * tables of runs, by its two GBK bytes or its code point. Nothing here keeps state between calls.
 */
#include "io/charset.h"

#include <algorithm>
#include <cstdint>

namespace {

// The range overlaps ASCII: 0x41 may be the letter A or the second half of a character. A GBK byte
// can therefore be judged only by walking from a known character start.
bool isGbkTrail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7e) || (byte >= 0x80 && byte <= 0xfe);
}

// The code point of a whole, well-formed UTF-8 character.
uint32_t codePoint(std::string_view character) {
  // The step through unsigned char matters where char is signed: 0xe5 would otherwise widen to
  // 0xffffffe5 and spoil the shifts.
  auto byte = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(character[i]));
  };
  switch (character.size()) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    // For example e5 bc a0 gives 0x5 << 12 | 0x3c << 6 | 0x20, which is 0x5f20.
    case 3:
      return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3f) << 12 |
             (byte(2) & 0x3f) << 6 | (byte(3) & 0x3f);
  }
}

// The code points that a terminal shows two columns wide: the East Asian
// Wide and Fullwidth blocks, Hangul, CJK, the fullwidth forms, and the
// pictographs that terminals draw wide.
bool isWide(uint32_t c) {
  struct Range {
    uint32_t first;
    uint32_t last;
  };
  // Keep the ranges ascending and disjoint, both ends included: the search below stops at the
  // first range that starts past c.
  static constexpr Range kWide[] = {
      {0x1100, 0x115f},   {0x231a, 0x231b},   {0x2329, 0x232a},
      {0x23e9, 0x23ec},   {0x23f0, 0x23f0},   {0x23f3, 0x23f3},
      {0x25fd, 0x25fe},   {0x2614, 0x2615},   {0x2648, 0x2653},
      {0x267f, 0x267f},   {0x2693, 0x2693},   {0x26a1, 0x26a1},
      {0x26aa, 0x26ab},   {0x26bd, 0x26be},   {0x26c4, 0x26c5},
      {0x26ce, 0x26ce},   {0x26d4, 0x26d4},   {0x26ea, 0x26ea},
      {0x26f2, 0x26f3},   {0x26f5, 0x26f5},   {0x26fa, 0x26fa},
      {0x26fd, 0x26fd},   {0x2705, 0x2705},   {0x270a, 0x270b},
      {0x2728, 0x2728},   {0x274c, 0x274c},   {0x274e, 0x274e},
      {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
      {0x27b0, 0x27b0},   {0x27bf, 0x27bf},   {0x2b1b, 0x2b1c},
      {0x2b50, 0x2b50},   {0x2b55, 0x2b55},   {0x2e80, 0x303e},
      {0x3041, 0x33ff},   {0x3400, 0x4dbf},   {0x4e00, 0x9fff},
      {0xa000, 0xa4cf},   {0xa960, 0xa97f},   {0xac00, 0xd7a3},
      {0xf900, 0xfaff},   {0xfe10, 0xfe19},   {0xfe30, 0xfe6f},
      {0xff00, 0xff60},   {0xffe0, 0xffe6},   {0x16fe0, 0x18cff},
      {0x1b000, 0x1b2ff}, {0x1f004, 0x1f004}, {0x1f0cf, 0x1f0cf},
      {0x1f18e, 0x1f18e}, {0x1f191, 0x1f19a}, {0x1f200, 0x1f251},
      {0x1f300, 0x1f64f}, {0x1f680, 0x1f6ff}, {0x1f7e0, 0x1f7eb},
      {0x1f90c, 0x1f9ff}, {0x1fa70, 0x1faff}, {0x20000, 0x2fffd},
      {0x30000, 0x3fffd},
  };
  for (const Range& range : kWide) {
    if (c < range.first) return false;
    if (c <= range.last) return true;
  }
  return false;
}

// A stretch of codes, both ends included, that share one kind. The kind is a set of the bits
// below, so one run can carry several.
struct CharacterRun {
  uint32_t first;
  uint32_t last;
  int kind;
};
// What a run's kind holds.
constexpr int kNarrow = 1;
// The width depends on the terminal, so characterColumns answers with the caller's
// ambiguousColumns.
constexpr int kAmbiguous = 2;
constexpr int kNoLetter = 4;
// Takes no column of its own and belongs to the character before it.
constexpr int kCombining = 8;

#include "io/character_tables.inc"

// The kind of the run that holds `code`, or 0.
template <size_t N>
int kindIn(const CharacterRun (&runs)[N], uint32_t code) {
  const CharacterRun* end = runs + N;
  // Finds the first run that does not end before the code, which needs the runs sorted. That run
  // may still begin after the code, when the code lies in a gap, hence the test of first below.
  const CharacterRun* run = std::lower_bound(
      runs, end, code,
      [](const CharacterRun& r, uint32_t c) { return r.last < c; });
  return run != end && run->first <= code ? run->kind : 0;
}

// What the tables say of a whole character of more than one byte.
int kindOf(Charset charset, std::string_view character) {
  // The GBK key is the two bytes with the lead byte high: d5 c5 is looked up as 0xd5c5. Both
  // branches need a character of at least two bytes.
  if (charset == Charset::kGbk) {
    return kindIn(
        kGbkRuns,
        static_cast<uint32_t>(static_cast<unsigned char>(character[0])) << 8 |
            static_cast<unsigned char>(character[1]));
  }
  return kindIn(kUnicodeRuns, codePoint(character));
}

}  // namespace

// Gives 0 for a byte that can start no character. In UTF-8 those are the continuation bytes, 0xc0
// and 0xc1, which could only begin overlong forms, and 0xf5 upwards, past U+10FFFF.
size_t characterSize(Charset charset, unsigned char first) {
  if (charset == Charset::kGbk) {
    if (first == 0xff) return 0;
    return first >= 0x81 ? 2 : 1;
  }
  if (first < 0x80) return 1;
  if (first >= 0xc2 && first <= 0xdf) return 2;
  if (first >= 0xe0 && first <= 0xef) return 3;
  if (first >= 0xf0 && first <= 0xf4) return 4;
  return 0;
}

// Requires a text that is not empty. A byte that starts nothing, or a character cut off by the end
// of the text, counts as one byte, so a loop over the text always moves on and never reads past
// its end.
std::string_view nextCharacter(Charset charset, std::string_view text) {
  size_t size = characterSize(charset, static_cast<unsigned char>(text[0]));
  if (size == 0 || size > text.size()) size = 1;
  return text.substr(0, size);
}

size_t charactersIn(Charset charset, std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    i += nextCharacter(charset, text.substr(i)).size();
  }
  return count;
}

// Requires `at` to be a character's start before the end of the text. Combining characters that
// follow are taken in, so the result never parts a base from its marks.
size_t shownCharacterEnd(Charset charset, std::string_view text, size_t at) {
  at += nextCharacter(charset, text.substr(at)).size();
  while (at < text.size()) {
    std::string_view next = nextCharacter(charset, text.substr(at));
    if (!combines(charset, next)) break;
    at += next.size();
  }
  return at;
}

// Walks from the front, since GBK cannot be read backwards, and gives the last start before `at`.
// In "ab", 2 gives 1 and 1 gives 0; 0 stays 0.
size_t shownCharacterStart(Charset charset, std::string_view text, size_t at) {
  size_t previous = 0;
  for (size_t next = 0; next < at;
       next = shownCharacterEnd(charset, text, next)) {
    previous = next;
  }
  return previous;
}

bool continuesCharacter(Charset charset, std::string_view sofar,
                        unsigned char next) {
  if (charset == Charset::kGbk) return isGbkTrail(next);
  if (next < 0x80 || next > 0xbf) return false;
  // From the third byte on, the range 0x80 to 0xbf is the whole rule.
  if (sofar.size() != 1) return true;
  // The second byte is the one that can make a form that is not UTF-8.
  switch (static_cast<unsigned char>(sofar[0])) {
    case 0xe0:
      return next >= 0xa0;  // below, an overlong form
    case 0xed:
      return next <= 0x9f;  // above, a surrogate
    case 0xf0:
      return next >= 0x90;  // below, an overlong form
    case 0xf4:
      return next <= 0x8f;  // above, past U+10FFFF
    default:
      return true;
  }
}

bool isControl(Charset charset, std::string_view character) {
  auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return first < 0x20 || first == 0x7f;
  // Catches U+0080 to U+009F, which UTF-8 writes in two bytes: c2 85 is code point 0x85.
  return charset == Charset::kUtf8 && codePoint(character) <= 0x9f;
}

size_t characterColumns(Charset charset, std::string_view character,
                        size_t ambiguousColumns) {
  if (isControl(charset, character)) return 0;
  // Single bytes must be settled before kindOf, which reads a second byte.
  if (character.size() == 1) return 1;
  int kind = kindOf(charset, character);
  if ((kind & kCombining) != 0) return 0;
  if ((kind & kAmbiguous) != 0) return ambiguousColumns;
  // A two-byte GBK character is two columns wide unless its run says narrow; in UTF-8 the default
  // is one, and isWide picks out the rest.
  if (charset == Charset::kGbk) return (kind & kNarrow) != 0 ? 1 : 2;
  return isWide(codePoint(character)) ? 2 : 1;
}

size_t textColumns(Charset charset, std::string_view text,
                   size_t ambiguousColumns) {
  size_t columns = 0;
  for (size_t i = 0; i < text.size();) {
    std::string_view character = nextCharacter(charset, text.substr(i));
    columns += characterColumns(charset, character, ambiguousColumns);
    i += character.size();
  }
  return columns;
}

bool combines(Charset charset, std::string_view character) {
  return character.size() > 1 && (kindOf(charset, character) & kCombining) != 0;
}

// A multibyte character in no run has kind 0 and so counts as part of a word, as does a lone byte
// from 0x80 up.
bool isWordCharacter(Charset charset, std::string_view character) {
  if (character.size() == 1) {
    auto c = static_cast<unsigned char>(character[0]);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || c >= 0x80;
  }
  return (kindOf(charset, character) & kNoLetter) == 0;
}
