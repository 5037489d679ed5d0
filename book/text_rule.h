// The text rule: what a field may hold, whatever console it was typed on.
// The commands judge each word read for a field by it; the fuzzers hold
// every stored field to it.
#pragma once

#include <string_view>

#include "io/word.h"

// What keeps the GBK bytes `gbk` from being text that a field may hold, or
// Word::Problem::kNone. Text is well-formed GBK: a lead byte (0x81 to 0xFE)
// and a trail byte (0x40 to 0x7E or 0x80 to 0xFE) after it, or one byte
// below 0x81 (0x80 is code page 936's euro sign); whether a pair is an
// assigned character is not asked. And it holds no control character: 0x01
// to 0x08, 0x0E to 0x1F and 0x7F (the other bytes below 0x20 separate
// words). 0xFF is never GBK.
Word::Problem textProblem(std::string_view gbk);
