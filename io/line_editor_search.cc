// The line editor's incremental search of the lines typed earlier (Ctrl+R,
// Ctrl+S), as readline's: each key typed narrows it, and any key it does not
// take ends it on the line found.
#include <string>
#include <string_view>

#include "io/line_editor.h"

void LineEditor::startSearch(bool backward, std::string& screen) {
  shown_[entry_] = line();
  search_ = {};
  search_.on = true;
  search_.backward = backward;
  search_.lineBefore = line();
  search_.cursorBefore = text_.cursor();
  search_.entryBefore = entry_;
  promptShown_ = shownPrompt();
  drawPromptAndLine(screen);
}

LineEditor::Event LineEditor::searchKey(Key key, std::string& screen) {
  Command command = key.isCharacter() ? Command::kNone : commandOf(key);
  if (key.isCharacter()) {
    search_.text += decoder_.character();
    searchFor(entry_, true);
  } else if (command == Command::kBackwardDeleteChar) {
    if (!search_.text.empty()) {
      search_.text.erase(
          shownCharacterStart(charset_, search_.text, search_.text.size()));
      // Searched again from where the search began.
      entry_ = search_.entryBefore;
      text_.set(search_.lineBefore, search_.cursorBefore);
      search_.failed = false;
      if (!search_.text.empty()) searchFor(entry_, true);
    }
  } else if (command == Command::kReverseSearchHistory ||
             command == Command::kForwardSearchHistory) {
    // Again: the next line that has the text; first, the last search's.
    bool again = !search_.text.empty();
    search_.backward = command == Command::kReverseSearchHistory;
    if (!again) search_.text = lastSearch_;
    if (!search_.text.empty()) searchFor(entry_, !again);
  } else if (command == Command::kAbort) {
    entry_ = search_.entryBefore;
    text_.set(search_.lineBefore, search_.cursorBefore);
    endSearch();
    drawPromptAndLine(screen);
    return Event::kNone;
  } else {
    // Any other key takes the line found, and does what it does.
    endSearch();
    drawPromptAndLine(screen);
    return run(command, Last::kOther, screen);
  }
  promptShown_ = shownPrompt();
  drawPromptAndLine(screen);
  return Event::kNone;
}

void LineEditor::searchFor(size_t from, bool includeFrom) {
  lastSearch_ = search_.text;
  // The lines typed earlier only, not the one being typed.
  const size_t lines = shown_.size() - 1;
  size_t entry = from;
  if (!includeFrom) {
    if (search_.backward ? entry == 0 : entry + 1 >= lines) {
      search_.failed = true;
      return;
    }
    entry = search_.backward ? entry - 1 : entry + 1;
  }
  if (entry >= lines) {
    if (!search_.backward || lines == 0) {
      search_.failed = true;
      return;
    }
    entry = lines - 1;
  }
  for (;;) {
    size_t at = findIn(shown_[entry], search_.text);
    if (at != std::string::npos) {
      entry_ = entry;
      text_.set(shown_[entry], at);
      search_.failed = false;
      return;
    }
    if (search_.backward ? entry == 0 : entry + 1 >= lines) break;
    entry = search_.backward ? entry - 1 : entry + 1;
  }
  search_.failed = true;
}

size_t LineEditor::findIn(std::string_view text,
                          std::string_view wanted) const {
  // At a character's start only: in GBK, a trail byte and the byte after it
  // may look like a character of their own.
  for (size_t at = 0; at + wanted.size() <= text.size();
       at = shownCharacterEnd(charset_, text, at)) {
    if (text.compare(at, wanted.size(), wanted) == 0) return at;
  }
  return std::string::npos;
}

void LineEditor::endSearch() {
  search_.on = false;
  promptShown_ = prompt_;
  text_.forgetEdits();  // the line found is a line anew
}

std::string LineEditor::shownPrompt() const {
  if (!search_.on) return prompt_;
  std::string shown = search_.failed ? "(failed " : "(";
  shown += search_.backward ? "reverse-i-search)`" : "i-search)`";
  shown += search_.text;
  shown += "': ";
  return shown;
}
