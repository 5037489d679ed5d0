/*
 * Keeps the candidates that begin with the typed text, dropping repeats, then grows their shared
 * start one shown character at a time, so that it never ends inside a multibyte character or
 * before a mark that combines with it.
 */
#include "io/completions.h"

#include <algorithm>

Matches matchesOf(Charset charset, std::vector<std::string> words,
                  std::string_view typed) {
  Matches matches;
  for (std::string& word : words) {
    if (word.compare(0, typed.size(), typed) == 0 &&
        std::find(matches.words.begin(), matches.words.end(), word) ==
            matches.words.end()) {
      matches.words.push_back(std::move(word));
    }
  }
  if (matches.words.empty()) return matches;
  const std::string& first = matches.words[0];
  size_t common = 0;
  while (common < first.size()) {
    size_t end = shownCharacterEnd(charset, first, common);
    bool shared = std::all_of(matches.words.begin(), matches.words.end(),
                              [&](const std::string& w) {
                                // A word shorter than `end` compares unequal, so the shared start
                                // never outgrows the shortest match.
                                return w.compare(0, end, first, 0, end) == 0;
                              });
    if (!shared) break;
    common = end;
  }
  matches.common = first.substr(0, common);
  return matches;
}
