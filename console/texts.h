// Every text the program prints, by name, as the GBK bytes it writes.
//
// The shared texts are defined in texts.cc. The edition texts (the menu block,
// the listing header and the two telephone prompts) are
// defined in texts_main.cc or texts_early.cc: the file a program links picks
// its edition. Each text's wording stands beside its bytes in the .inc files.
#pragma once

#include <string_view>

#define ADDRBOOK_TEXT(id, readable, bytes) extern const std::string_view id;
#include "console/texts_main.inc"
#include "console/texts_shared.inc"
#undef ADDRBOOK_TEXT
