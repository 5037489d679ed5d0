// The table of contacts, lookup by name and the listing; the contact record
// itself is record.h's.
//
// `main` owns the table, kTableSize slots and a count; these functions take it
// as a pointer to slot 0 and a pointer to the count, and keep nothing. Slots 0
// to count-1 hold the contacts in the order they were added.
#pragma once

#include "book/record.h"
#include "io/console.h"

constexpr int kTableSize = 30;

// Position of the contact whose name equals `name` byte for byte; with several
// such contacts, the one added last. -1 when none has it. Prints nothing.
// Requires 0 <= *count <= kTableSize.
int findIndex(const friend_list* book, const int* count, const char* name);

// Prints the listing header and the row of the contact at `position`, or
// kNotFound when `position` is -1; then an empty line.
void showone(const friend_list* book, int position, Console& console);

// Prints the listing header and every contact's row in the order added, or
// kNoContacts when there are none; then an empty line.
void showall(const friend_list* book, const int* count, Console& console);

// Takes the contact at `position` out: each later contact moves down one slot,
// whole, so the rest keep their order; *count shrinks by one.
// Requires 0 <= position < *count.
void removeContact(friend_list* book, int* count, int position);
