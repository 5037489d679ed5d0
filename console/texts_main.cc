// The main edition's texts. Linking this file and book/texts_main.cc,
// instead of their twins, is what makes a program this edition.
#include "console/texts.h"

#define ADDRBOOK_TEXT(id, readable, bytes) const Text id{bytes};
#include "console/texts_main.inc"
#undef ADDRBOOK_TEXT
