/*
 * Edits one line held as bytes, where positions are byte offsets and the charset functions find
 * the character bounds. An edit checks its bounds or length first, then saves the text and cursor
 * with remember() for undo() to put back, unless it joins the step before. Removed text goes into
 * the ring, and yankPop() relies on the place and index that yank() noted, so no other edit or
 * cursor move may come between them.
 */
#include "io/line_text.h"

#include <vector>

void LineText::set(std::string_view text, size_t cursor) {
  text_.assign(text);
  cursor_ = cursor;
  undo_.clear();
}

size_t LineText::before(size_t at) const {
  return shownCharacterStart(charset_, text_, at);
}

size_t LineText::after(size_t at) const {
  return shownCharacterEnd(charset_, text_, at);
}

bool LineText::wordAt(size_t at) const {
  return isWordCharacter(
      charset_, nextCharacter(charset_, std::string_view(text_).substr(at)));
}

size_t LineText::wordStartBefore(size_t at) const {
  std::vector<size_t> starts;
  // Collects character starts from the line's beginning, since a GBK trail byte can look like a
  // letter when read backwards. In "ab cd" from 5, the starts 4 and 3 are popped as word
  // characters, the space at 2 stops the loop, and 3 is returned.
  for (size_t next = 0; next < at; next = after(next)) starts.push_back(next);
  while (!starts.empty() && !wordAt(starts.back())) starts.pop_back();
  while (!starts.empty() && wordAt(starts.back())) {
    at = starts.back();
    starts.pop_back();
  }
  return starts.empty() ? 0 : at;
}

size_t LineText::wordEndAfter(size_t at) const {
  while (at < text_.size() && !wordAt(at)) at = after(at);
  while (at < text_.size() && wordAt(at)) at = after(at);
  return at;
}

size_t LineText::spaceWordStartBefore(size_t at) const {
  while (at > 0 && text_[before(at)] == ' ') at = before(at);
  while (at > 0 && text_[before(at)] != ' ') at = before(at);
  return at;
}

bool LineText::insert(std::string_view text, bool newStep) {
  if (text.empty() || text_.size() + text.size() > kLongest) return false;
  // Without a new step nothing is saved, so undo goes back to before the whole run.
  if (newStep) remember();
  // The text copies what it is given: cppcheck takes it for keeping a
  // pointer to it.
  // cppcheck-suppress danglingLifetime
  text_.insert(cursor_, text);
  cursor_ += text.size();
  return true;
}

bool LineText::erase(size_t from, size_t to) {
  if (from >= to) return false;
  remember();
  text_.erase(from, to - from);
  cursor_ = from;
  return true;
}

bool LineText::kill(size_t from, size_t to, bool join) {
  if (from >= to) return false;
  std::string removed = text_.substr(from, to - from);
  // The ring is filled before erase(), which moves the cursor to `from` and would make every
  // removal look like a forward one.
  if (join && !ring_.empty()) {
    // In the order of the line: forward of the cursor after, back before.
    if (from == cursor_) {
      ring_.back() += removed;
    } else {
      ring_.back().insert(0, removed);
    }
  } else {
    if (ring_.size() == kRingTexts) ring_.erase(ring_.begin());
    ring_.push_back(std::move(removed));
  }
  return erase(from, to);
}

bool LineText::yank() {
  if (ring_.empty()) return false;
  yankFrom_ = cursor_;
  yankIndex_ = ring_.size() - 1;
  return insert(ring_.back(), true);
}

bool LineText::yankPop() {
  if (ring_.size() < 2) return false;
  yankIndex_ = yankIndex_ == 0 ? ring_.size() - 1 : yankIndex_ - 1;
  const std::string& earlier = ring_[yankIndex_];
  // The length is counted without the text last yanked, which is about to be replaced.
  if (text_.size() - (cursor_ - yankFrom_) + earlier.size() > kLongest) {
    return false;
  }
  // Nothing is remembered here, so one undo takes back the yank and its pops together.
  text_.replace(yankFrom_, cursor_ - yankFrom_, earlier);
  cursor_ = yankFrom_ + earlier.size();
  return true;
}

bool LineText::transpose() {
  // Nothing before the cursor, or one character in all: nothing to swap.
  if (cursor_ == 0 || after(0) == text_.size()) return false;
  // In "abc" with the cursor at 1, `second` is 1 and `first` 0, giving "bac" and the cursor at 2.
  size_t second = cursor_ == text_.size() ? before(cursor_) : cursor_;
  size_t first = before(second);
  size_t end = after(second);
  remember();
  std::string swapped = text_.substr(second, end - second);
  swapped += text_.substr(first, second - first);
  text_.replace(first, end - first, swapped);
  cursor_ = end;
  return true;
}

bool LineText::replace(size_t from, std::string_view text) {
  if (text_.size() - (cursor_ - from) + text.size() > kLongest) return false;
  remember();
  text_.replace(from, cursor_ - from, text);
  cursor_ = from + text.size();
  return true;
}

bool LineText::undo() {
  if (undo_.empty()) return false;
  text_ = std::move(undo_.back().text);
  cursor_ = undo_.back().cursor;
  undo_.pop_back();
  return true;
}

void LineText::remember() {
  // The oldest step makes room, so undo then reaches back less far.
  if (undo_.size() == kUndoSteps) undo_.erase(undo_.begin());
  undo_.push_back({text_, cursor_});
}
