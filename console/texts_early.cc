// The early edition's texts. Linking this file and book/texts_early.cc,
// instead of their twins, is what makes a program this edition.
#include "console/texts.h"

#define ADDRBOOK_TEXT(id, readable, bytes) const Text id{bytes};
#include "console/texts_early.inc"
#undef ADDRBOOK_TEXT
