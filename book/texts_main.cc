// The main edition's labels of the telephone fields. Linking this file and
// console/texts_main.cc, instead of their twins, is what makes a program this
// edition.
#include "book/texts.h"

#define ADDRBOOK_TEXT(id, readable, bytes) const Text id{bytes};
#include "book/texts_main.inc"
#undef ADDRBOOK_TEXT
