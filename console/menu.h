// The menu loop: the menu, the choice, one command per choice, the pause.
#pragma once

#include "book/table.h"
#include "io/console.h"

// Prints the menu block of this program's edition.
void printMenu(Console& console);

// Reads the choice: shows its prompt, reads a whole number, then prints the
// separator. Gives 0, which is no valid choice either, for a word that is not
// a whole number or is too big for an int; 0 too when the console ended(),
// with nothing more printed.
int show(Console& console);

// Runs the dialogue on the table until the user chooses 6, or until input
// ends or a read or write fails (console.ended()); then it prints one line
// feed and returns.
// Requires 0 <= *count <= kTableSize.
void runMenu(friend_list* book, int* count, Console& console);
