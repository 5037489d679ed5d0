#include "console/menu.h"

#include "book/commands.h"
#include "console/texts.h"

namespace {

enum Choice { kAdd = 1, kFind, kDelete, kChange, kList, kQuit };

// The pause reads two bytes: the line end left by the last read, then the
// user's Enter. On a UTF-8 console they are two bytes of GBK, so that it
// never splits a character typed.
void pause(Console& console) {
  console.write(kPause);
  takeTypedBytes(console, 2);
}

}  // namespace

void printMenu(Console& console) {
  console.write(kMenuHead);
  console.write(kMenuCommands);
  console.write(kMenuTail);
}

int show(Console& console) {
  console.write(kPromptChoice);
  std::optional<int> choice = readNumber(console);
  if (console.ended()) return 0;
  console.write("\n");
  console.write(kSeparatorLine);
  return choice.value_or(0);
}

void runMenu(friend_list* book, int* count, Console& console) {
  for (;;) {
    printMenu(console);
    int choice = show(console);
    if (console.ended()) break;
    switch (choice) {
      case kAdd:
        getnewfri(book, count, console);
        break;
      case kFind:
        findFri(book, count, console);
        break;
      case kDelete:
        delFri(book, count, console);
        break;
      case kChange:
        xiugaifri(book, count, console);
        break;
      case kList:
        showall(book, count, console);
        break;
      case kQuit:
        console.write(kGoodbye);
        return;
      default:
        console.write(kWrongChoice);
        break;
    }
    if (console.ended()) break;
    pause(console);
    if (console.ended()) break;
  }
  // Input ended, or failed, with no choice 6: close the last line and stop.
  console.write("\n");
}
