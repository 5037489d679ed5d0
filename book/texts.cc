// The book's texts that both editions share.
#include "book/texts.h"

#define ADDRBOOK_TEXT(id, readable, bytes) const std::string_view id = bytes;
#include "book/texts.inc"
#undef ADDRBOOK_TEXT
