// addrbook: a contact book for a text console. The edition is the texts file
// linked with this one, the console's encoding the encoding file.
#include "book/table.h"
#include "console/encoding.h"
#include "console/io.h"
#include "console/menu.h"
#include "console/stdio.h"

int main() {
  StandardInput input;
  StandardOutput standardOutput;
  EncodedOutput output(standardOutput);
  Console console(input, output.sink());
  friend_list book[kTableSize] = {};
  int count = 0;
  runMenu(book, &count, console);
  console.flush();
  return 0;
}
