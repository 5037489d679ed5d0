// The texts of the program's front, by name, as the GBK bytes it writes; the
// book's own are book/texts.h's.
//
// The shared texts are defined in texts.cc. The edition's, the menu's five
// command lines, are defined in texts_main.cc or texts_early.cc: the file a
// program links picks its edition, with the book's edition file beside it.
// Each text's wording stands beside its bytes in the .inc files.
#pragma once

#include <string_view>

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
