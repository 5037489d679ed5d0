// The four dialogue commands behind menu choices 1 to 4. Each prompts, reads
// and prints on `console` on its own, and ends its output with an empty line.
//
// Each returns early when input ends, with the console ended() and the
// contact being added left out of the table. Each requires
// 0 <= *count <= kTableSize.
#pragma once

#include "book/table.h"
#include "io/words.h"

// Asks for the five fields of a new contact and adds it after the others.
// With the table full it asks for nothing and says so.
void getnewfri(friend_list* book, int* count, Console& console);

// Asks for a name and shows the contact of that name, or kNotFound.
void findFri(const friend_list* book, const int* count, Console& console);

// Asks for a name and removes the contact of that name, or says kNotFound.
void delFri(friend_list* book, int* count, Console& console);

// Asks for a name, then for new values of that contact's four fields after
// the name, which stays, as does the contact's position. Or says kNotFound.
void xiugaifri(friend_list* book, const int* count, Console& console);
