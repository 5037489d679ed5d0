// The early edition's labels of the telephone fields. Linking this file and
// console/texts_early.cc, instead of their twins, is what makes a program this
// edition.
#include "book/texts.h"

#define ADDRBOOK_TEXT(id, readable, bytes) const Text id{bytes};
#include "book/texts_early.inc"
#undef ADDRBOOK_TEXT
