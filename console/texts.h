// Every text the program prints, by name, as the GBK bytes it writes: the
// book's, which book/texts.h declares, and the front's own, declared here.
// Each text is declared once, in one of the two.
//
// The shared texts are defined in texts.cc. The edition texts (the menu's
// five command lines, the listing header and the two telephone prompts) are
// defined in texts_main.cc or texts_early.cc: the file a program links picks
// its edition. Each text's wording stands beside its bytes in the .inc files.
#pragma once

#include <string_view>

#include "book/texts.h"

// The menu block: its head, the edition's five command lines, its tail.
extern const std::string_view kMenuHead;
extern const std::string_view kMenuCommands;  // edition text
extern const std::string_view kMenuTail;

// The choice and the pause.
extern const std::string_view kSeparatorLine;
extern const std::string_view kPromptChoice;
extern const std::string_view kWrongChoice;
extern const std::string_view kGoodbye;
extern const std::string_view kPause;

// Standard error's line when a stream fails: this, then the reason.
extern const std::string_view kCannotRead;
extern const std::string_view kCannotWrite;
