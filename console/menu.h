// The menu loop: the menu, the choice, one command per choice, the pause.
#pragma once

#include "book/table.h"
#include "console/io.h"

// Prints the menu block of this program's edition.
void printMenu(Console& console);

// Prompts for the choice and reads it as a whole number, then prints the
// separator. Gives 0, which is no valid choice either, for a word that is not
// a whole number or is too big for an int; 0 too at end of input, with the
// console ended() and nothing more printed.
int show(Console& console);

// Runs the dialogue on the table until the user chooses 6 or input ends. At
// end of input it prints one line feed and returns.
// Requires 0 <= *count <= kTableSize.
void runMenu(friend_list* book, int* count, Console& console);
