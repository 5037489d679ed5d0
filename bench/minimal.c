/* The least a program can do for start-and-quit: print the main edition's
   menu block through the C library and exit. The benchmark holds addrbook's
   start, run and peak memory against this. */
#include <stdio.h>

#define ADDRBOOK_TEXT(id, readable, bytes) static const char id[] = bytes;
#include "console/texts_main.inc"

int main(void) {
  fputs(kMenu, stdout);
  (void)kListHeader;
  (void)kPromptPhone1;
  (void)kPromptPhone2;
  return 0;
}
