// The book's texts that both editions share.
#include "book/texts.h"

#define ADDRBOOK_TEXT(id, readable, bytes) const Text id{bytes};
#include "book/texts.inc"
#undef ADDRBOOK_TEXT
