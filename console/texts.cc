// The texts both editions share.
#include "console/texts.h"

#define ADDRBOOK_TEXT(id, readable, bytes) const Text id{bytes};
#include "console/texts_shared.inc"
#undef ADDRBOOK_TEXT
