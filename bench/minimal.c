/* The least a program can do for start-and-quit: print the main edition's
   menu block through the C library and exit. The benchmark holds addrbook's
   start, run and peak memory against this. */
#include <stdio.h>

/* Every text, as the program has them; only the menu's are printed. */
#define ADDRBOOK_TEXT(id, readable, bytes) const char id[] = bytes;
#include "console/texts_main.inc"
#include "console/texts_shared.inc"

int main(void) {
  fputs(kMenuHead, stdout);
  fputs(kMenuCommands, stdout);
  fputs(kMenuTail, stdout);
  return 0;
}
