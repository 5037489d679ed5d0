// The rules for reading the console: where a word ends, what a word keeps,
// and how a whole number is read. A word typed in UTF-8 becomes GBK through
// decodeUtf8Word() (encoding.h), which the console's encoding file defines. A
// Word is word.h's.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "io/charset.h"
#include "io/console.h"
#include "io/word.h"

// Space, tab, line feed, vertical tab, form feed and carriage return separate
// words, so CRLF line ends work. So does a NUL byte: a field is a
// zero-terminated string and can never hold one.
inline bool isSeparator(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}

// Skips separators, then takes every byte up to the next separator, leaving
// that one unread, and makes a Word of them, keeping its first `keep` bytes
// of GBK: GBK typed as it is, UTF-8 typed through decodeUtf8Word()
// (encoding.h). Whether the word is text a field may hold is the book's to
// judge. When input ends or fails before a word begins, gives an empty Word
// with the console ended(); after an error met within the word, the console is
// ended() too.
Word readWord(Console& console, size_t keep);

// Skips separators, then takes an optional sign and the digits after it,
// leaving the next byte unread; a number too big for an int gives nullopt,
// with what follows its digits left unread all the same. Anything else there,
// a sign with no digit after it say, is taken up to the next separator as one
// word and gives nullopt. Gives nullopt with the console ended() when input
// ends or fails before anything is read.
std::optional<int> readNumber(Console& console);

// Takes the rest of the line, its line feed included, so that the next read
// waits for a new line. Where input ends first, the console is ended().
void skipLine(Console& console);

// Takes `gbkBytes` bytes of input as a GBK console would have typed them, for
// the pause, which reads bytes and discards them. GBK typed is taken byte by
// byte; UTF-8 typed in whole characters, each beyond ASCII counting as the
// two bytes of its GBK form, so that the same keys end a pause on either
// console and no character is split. Stops early at the end of input, with
// the console ended().
void takeTypedBytes(Console& console, size_t gbkBytes);
