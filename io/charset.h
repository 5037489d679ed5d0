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

// The character at the front of `text`, which is not empty: the bytes that
// characterSize() counts, or the first byte alone where it starts none or the
// text ends before the character does. Whether the bytes after the first do
// continue it is continuesCharacter()'s to say.
std::string_view nextCharacter(Charset charset, std::string_view text);

// How many characters `text` holds; a byte that starts none counts as one.
size_t charactersIn(Charset charset, std::string_view text);

// Where the character shown at byte `at` of `text` ends, `at` being a
// character's start: after it and the marks that combine with it.
size_t shownCharacterEnd(Charset charset, std::string_view text, size_t at);
// Where the character shown before byte `at` of `text` starts, `at` being a
// shown character's start. GBK cannot be read backwards, since a trail byte
// may look like a lead byte, so the text is walked from its start.
size_t shownCharacterStart(Charset charset, std::string_view text, size_t at);

// True when `next` may follow `sofar`, the first bytes of a character that
// characterSize() said is longer: a GBK trail byte (0x40 to 0x7E, 0x80 to
// 0xFE), or a UTF-8 continuation byte (0x80 to 0xBF) that makes no overlong
// form, surrogate or code point past U+10FFFF.
bool continuesCharacter(Charset charset, std::string_view sofar,
                        unsigned char next);

// True for a control character: below 0x20, DEL, and U+0080 to U+009F in
// UTF-8. The editor never takes one into a line, nor a field.
bool isControl(Charset charset, std::string_view character);

// The columns that the whole character `character` takes on the screen, as
// wide as its Unicode character, whatever the encoding: two for an East
// Asian Wide or Fullwidth one; `ambiguousColumns` for one whose width is
// ambiguous (·, —, ①, Greek, Cyrillic, pinyin's ā), which most terminals
// show one column wide and some set for CJK two; one for any other that
// shows; none for a control character or a combining mark. A GBK double byte
// is as wide as its character (character_tables.inc); UTF-8's wide
// characters are charset.cc's own table.
size_t characterColumns(Charset charset, std::string_view character,
                        size_t ambiguousColumns = 1);

// The columns all of `text` takes, were the row as wide as it needs: its
// characters' (nextCharacter()) added up.
size_t textColumns(Charset charset, std::string_view text,
                   size_t ambiguousColumns = 1);

// True for a mark that combines with the character before it (Unicode's
// nonspacing and enclosing marks): to every move and removal, one character
// with it.
bool combines(Charset charset, std::string_view character);

// True for a character that words are made of: an ASCII letter or digit,
// and every character beyond ASCII but punctuation, symbols and spaces (a
// Chinese character is a letter; ，。、 and · are not).
bool isWordCharacter(Charset charset, std::string_view character);
