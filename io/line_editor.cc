#include "io/line_editor.h"

#include <string>

namespace {

constexpr char kEscape = '\x1b';
constexpr char kControlMask = 0x1f;  // Ctrl+letter is the letter's low bits

constexpr char control(char letter) {
  return static_cast<char>(letter & kControlMask);
}

// The longest escape sequence taken apart; a longer one is dropped whole.
constexpr size_t kLongestEscape = 16;

void moveBy(std::string& screen, size_t count, char direction) {
  if (count == 0) return;
  screen += "\x1b[";
  screen += std::to_string(count);
  screen += direction;
}

}  // namespace

void LineEditor::begin(std::string_view prompt, size_t columns,
                       std::string& screen) {
  resize(columns);
  prompt_.assign(prompt);
  line_.clear();
  cursor_ = 0;
  state_ = State::kText;
  pending_.clear();
  entry_ = history_.size();
  draft_.clear();
  Place at = promptEnd();
  cursorRow_ = at.row;
  // A prompt that fills its last row leaves the terminal's cursor waiting at
  // that row's end; a line end brings it to where the line begins.
  if (at.column == 0 && !prompt_.empty()) screen += "\r\n";
}

LineEditor::Event LineEditor::feed(char byte, std::string& screen) {
  int typed = decode(byte);
  if (typed == kCharacter) {
    insert(pending_, screen);
    pending_.clear();
    return Event::kNone;
  }
  return typed == kNoKey ? Event::kNone : handle(typed, screen);
}

int LineEditor::decode(char byte) {
  auto c = static_cast<unsigned char>(byte);
  bool final = c >= 0x40 && c <= 0x7e;  // ends an escape sequence
  switch (state_) {
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        pending_.clear();
      } else if (byte != kEscape) {
        state_ = State::kText;  // Alt and a key: dropped
      }
      return kNoKey;
    case State::kCsi:
      if (c >= 0x20 && c <= 0x3f) {  // parameters and intermediates
        if (pending_.size() < kLongestEscape) pending_ += byte;
        return kNoKey;
      }
      state_ = State::kText;
      if (final) {
        std::string parameters;
        parameters.swap(pending_);
        return byte == '~' ? numberedKey(parameters) : letterKey(byte);
      }
      // No byte of an escape sequence: the sequence is dropped, and the
      // byte is taken as itself.
      pending_.clear();
      break;
    case State::kSs3:
      state_ = State::kText;
      if (final) return letterKey(byte);
      break;
    case State::kText:
      break;
  }
  return characterKey(byte);
}

int LineEditor::characterKey(char byte) {
  auto c = static_cast<unsigned char>(byte);
  if (!pending_.empty()) {
    // Within a character of more than one byte.
    if (continuesCharacter(charset_, pending_, c)) {
      pending_ += byte;
      auto first = static_cast<unsigned char>(pending_[0]);
      if (pending_.size() < characterSize(charset_, first)) return kNoKey;
      if (characterColumns(charset_, pending_) > 0) return kCharacter;
      pending_.clear();  // a control character: dropped
      return kNoKey;
    }
    pending_.clear();  // a broken character is dropped; this byte starts anew
  }
  size_t size = characterSize(charset_, c);
  if (size == 0) return kNoKey;
  pending_ += byte;
  if (size > 1) return kNoKey;
  if (characterColumns(charset_, pending_) > 0) return kCharacter;
  pending_.clear();
  if (byte == kEscape) {
    state_ = State::kEscape;
    return kNoKey;
  }
  return c;
}

int LineEditor::letterKey(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEndOfLine;
    default:
      return kNoKey;
  }
}

int LineEditor::numberedKey(std::string_view parameters) {
  // ESC [ n ~, perhaps with modifiers after a semicolon.
  int number = 0;
  for (size_t i = 0; i < parameters.size() && i < 3; ++i) {
    if (parameters[i] < '0' || parameters[i] > '9') break;
    number = number * 10 + (parameters[i] - '0');
  }
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEndOfLine;
    default:
      return kNoKey;
  }
}

LineEditor::Event LineEditor::handle(int key, std::string& screen) {
  switch (key) {
    case '\r':
    case '\n':
      return enter(screen);
    case control('D'):
      if (line_.empty()) return Event::kEndOfInput;
      [[fallthrough]];
    case kDelete:
      if (cursor_ < line_.size()) erase(cursor_, after(cursor_));
      break;
    case control('H'):
    case 0x7f:  // the Backspace key
      if (cursor_ > 0) erase(before(cursor_), cursor_);
      break;
    case control('B'):
    case kLeft:
      if (cursor_ > 0) cursor_ = before(cursor_);
      break;
    case control('F'):
    case kRight:
      if (cursor_ < line_.size()) cursor_ = after(cursor_);
      break;
    case control('A'):
    case kHome:
      cursor_ = 0;
      break;
    case control('E'):
    case kEndOfLine:
      cursor_ = line_.size();
      break;
    case control('U'):
      erase(0, cursor_);
      break;
    case control('K'):
      erase(cursor_, line_.size());
      break;
    case control('W'): {
      size_t from = cursor_;
      while (from > 0 && line_[before(from)] == ' ') from = before(from);
      while (from > 0 && line_[before(from)] != ' ') from = before(from);
      erase(from, cursor_);
      break;
    }
    case kUp:
      if (entry_ > 0) recall(entry_ - 1);
      break;
    case kDown:
      if (entry_ < history_.size()) recall(entry_ + 1);
      break;
    default:
      return Event::kNone;  // any other control character is dropped
  }
  refresh(screen);
  return Event::kNone;
}

void LineEditor::insert(std::string_view character, std::string& screen) {
  if (line_.size() + character.size() > kLongestLine) return;
  bool atEnd = cursor_ == line_.size();
  Place from = advance(promptEnd(), line_);
  line_.insert(cursor_, character);
  cursor_ += character.size();
  Place to = advance(from, character);
  // Typing at the end of a row that still has room needs only the
  // character itself; anything else draws the line anew.
  if (atEnd && to.row == from.row && to.column < columns_ &&
      from.row == cursorRow_) {
    screen += character;
    return;
  }
  refresh(screen);
}

size_t LineEditor::before(size_t at) const {
  // GBK cannot be read backwards: a trail byte may look like a lead byte. So
  // the line is walked from its start.
  size_t previous = 0;
  for (size_t next = 0; next < at; next = after(next)) previous = next;
  return previous;
}

size_t LineEditor::after(size_t at) const {
  return at + characterSize(charset_, static_cast<unsigned char>(line_[at]));
}

void LineEditor::erase(size_t from, size_t to) {
  line_.erase(from, to - from);
  cursor_ = from;
}

void LineEditor::recall(size_t entry) {
  if (entry_ == history_.size()) draft_ = line_;
  entry_ = entry;
  line_ = entry_ == history_.size() ? draft_ : history_[entry_];
  cursor_ = line_.size();
}

LineEditor::Place LineEditor::advance(Place from, std::string_view text) const {
  Place at = from;
  for (size_t i = 0; i < text.size();) {
    size_t size = characterSize(charset_, static_cast<unsigned char>(text[i]));
    if (size == 0 || i + size > text.size()) size = 1;
    std::string_view character = text.substr(i, size);
    i += size;
    size_t width = character == "\t" ? 8 - at.column % 8
                                     : characterColumns(charset_, character);
    if (width == 0) continue;
    // A character that does not fit the rest of the row goes to the next
    // one, as a terminal puts it.
    if (at.column + width > columns_ && at.column > 0) at = {at.row + 1, 0};
    at.column += width;
    if (at.column >= columns_) at = {at.row + 1, 0};
  }
  return at;
}

void LineEditor::moveTo(Place to, std::string& screen) {
  if (to.row < cursorRow_) moveBy(screen, cursorRow_ - to.row, 'A');
  if (to.row > cursorRow_) moveBy(screen, to.row - cursorRow_, 'B');
  screen += '\r';
  moveBy(screen, to.column, 'C');
  cursorRow_ = to.row;
}

void LineEditor::refresh(std::string& screen) {
  // The line is drawn whole after the prompt, which stays as it is, and
  // whatever the line held before is cleared below it.
  Place from = promptEnd();
  moveTo(from, screen);
  screen += "\x1b[J";
  screen += line_;
  Place end = advance(from, line_);
  cursorRow_ = end.row;
  // A line that fills its last row leaves the cursor waiting at that row's
  // end; a line end brings it to the next row, where advance() has it.
  if (end.column == 0 && end.row > from.row) screen += "\r\n";
  moveTo(advance(from, std::string_view(line_).substr(0, cursor_)), screen);
}

void LineEditor::redraw(std::string& screen) {
  screen += "\r\x1b[J";
  screen += prompt_;
  Place at = promptEnd();
  cursorRow_ = at.row;
  if (at.column == 0 && !prompt_.empty()) screen += "\r\n";
  refresh(screen);
}

LineEditor::Event LineEditor::enter(std::string& screen) {
  Place end = advance(promptEnd(), line_);
  if (cursor_ != line_.size()) moveTo(end, screen);
  // A line that filled its last row has the cursor on the next one already.
  if (end.column != 0 || end.row == promptEnd().row) screen += "\r\n";
  if (!line_.empty()) {
    if (history_.size() == kHistoryLines) history_.erase(history_.begin());
    history_.push_back(line_);
  }
  line_ += '\n';
  cursor_ = line_.size();
  return Event::kLine;
}
