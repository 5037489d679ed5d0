// The texts of the program's front, by name, as the GBK bytes it writes; the
// book's own are book/texts.h's.
//
// The shared texts are defined in texts.cc. The edition's, the menu's five
// command lines, are defined in texts_main.cc or texts_early.cc: the file a
// program links picks its edition, with the book's edition file beside it.
// Each text's wording stands beside its bytes in the .inc files.
#pragma once

#include "io/text.h"

// The menu block: its head, the edition's five command lines, its tail.
extern const Text kMenuHead;
extern const Text kMenuCommands;  // edition text
extern const Text kMenuTail;

// The choice and the pause.
extern const Text kSeparatorLine;
extern const Text kPromptChoice;
extern const Text kWrongChoice;
extern const Text kGoodbye;
extern const Text kPause;

// Standard error's line when a stream fails: this, then the reason.
extern const Text kCannotRead;
extern const Text kCannotWrite;
