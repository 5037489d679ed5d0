#include "console/menu.h"

#include "book/commands.h"
#include "console/texts.h"

namespace {

constexpr int kChoiceQuit = 6;

// The pause reads two bytes: the line end left by the last read, then the
// user's Enter. False at end of input.
bool pause(Console& console) {
  console.write(kPause);
  return console.get() != Console::kEnd && console.get() != Console::kEnd;
}

}  // namespace

void printMenu(Console& console) { console.write(kMenu); }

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
      case 1:
        getnewfri(book, count, console);
        break;
      case 2:
        findFri(book, count, console);
        break;
      case 3:
        delFri(book, count, console);
        break;
      case 4:
        xiugaifri(book, count, console);
        break;
      case 5:
        showall(book, count, console);
        break;
      case kChoiceQuit:
        console.write(kGoodbye);
        return;
      default:
        console.write(kWrongChoice);
        break;
    }
    if (console.ended() || !pause(console)) break;
  }
  // Input ended with no choice 6: close the last line and stop.
  console.write("\n");
}
