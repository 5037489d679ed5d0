// Characters as a console's encoding spells them in bytes, and the columns
// each takes on a terminal's screen: what the line editor (line_editor.h)
// moves, removes and measures by, what the pause counts, and what the book's
// text rule judges a field by. Pure; the program's own encoding is
// kConsoleCharset, which the encoding file it links defines (encoding.h).
#pragma once

#include <cstddef>
#include <string_view>

enum class Charset {
  kGbk,   // one byte below 0x81, or a lead byte (0x81 to 0xFE) and a trail
  kUtf8,  // one to four bytes
};

// The console's encoding as the build has it, defined by the encoding file it
// links (encoding.h): what its standard input types and its output shows.
extern const Charset kConsoleCharset;

// How many bytes the character that starts with `first` takes, or 0 when no
// character starts with it (0xFF in GBK; a continuation byte, or 0xC0, 0xC1
// and 0xF5 to 0xFF, in UTF-8).
size_t characterSize(Charset charset, unsigned char first);

// How many characters `text` holds; a byte that starts none counts as one.
size_t charactersIn(Charset charset, std::string_view text);

// True when `next` may follow `sofar`, the first bytes of a character that
// characterSize() said is longer: a GBK trail byte (0x40 to 0x7E, 0x80 to
// 0xFE), or a UTF-8 continuation byte (0x80 to 0xBF) that makes no overlong
// form, surrogate or code point past U+10FFFF.
bool continuesCharacter(Charset charset, std::string_view sofar,
                        unsigned char next);

// The columns that the whole character `character` takes on the screen: two
// for a GBK double byte, and for a wide East Asian character in UTF-8; one
// for any other character that shows; 0 for a control character (below
// 0x20, DEL, and U+0080 to U+009F in UTF-8), which the editor never takes
// into a line.
size_t characterColumns(Charset charset, std::string_view character);
