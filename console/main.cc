// addrbook: a contact book for a GBK text console. The edition is the texts
// file linked with this one.
#include "book/table.h"
#include "console/io.h"
#include "console/menu.h"
#include "console/stdio.h"

int main() {
  StandardInput input;
  StandardOutput output;
  Console console(input, output);
  friend_list book[kTableSize] = {};
  int count = 0;
  runMenu(book, &count, console);
  console.flush();
  return 0;
}
