#include "io/line_editor.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr char kEscape = '\x1b';
constexpr char kControlMask = 0x1f;  // Ctrl+letter is the letter's low bits

constexpr char control(char letter) {
  return static_cast<char>(letter & kControlMask);
}

// The longest escape sequence taken apart; a longer one is dropped whole.
constexpr size_t kLongestEscape = 16;
// How many edits Ctrl+_ takes back at the most.
constexpr size_t kUndoSteps = 100;

// How long to wait before a lone Esc is the Esc key, and before a terminal
// that has not said where its cursor is never will, in milliseconds.
constexpr int kEscapePatience = 50;
constexpr int kAnswerPatience = 250;

// Saves the cursor's place, and goes back to it.
constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
// Asks the terminal where its cursor is; it answers CSI row;col R.
constexpr std::string_view kWhereIsTheCursor = "\x1b[6n";
// Brings the cursor, waiting at a row's end after a character that filled
// it, to the start of the next row as the next character would: a space,
// written there and erased. A line end would do it as well, but a terminal
// that rewraps its rows would take the line as ended there.
constexpr std::string_view kDownToTheNextRow = " \r\x1b[K";

// The middle dot, ambiguous in width, in each encoding: what the editor
// measures the terminal by.
std::string_view ambiguousSample(Charset charset) {
  return charset == Charset::kGbk ? "\xa1\xa4" : "\xc2\xb7";
}

void moveBy(std::string& screen, size_t count, char direction) {
  if (count == 0) return;
  screen += "\x1b[";
  screen += std::to_string(count);
  screen += direction;
}

// A number of an escape sequence's parameters, or `none` where it has none.
size_t parameter(std::string_view parameters, size_t index, size_t none) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = parameters.find(';', start);
    if (start == std::string_view::npos) return none;
    ++start;
  }
  size_t value = 0;
  bool any = false;
  for (size_t i = start; i < parameters.size() && parameters[i] != ';'; ++i) {
    if (parameters[i] < '0' || parameters[i] > '9' || value > 99999) {
      return none;
    }
    value = value * 10 + static_cast<size_t>(parameters[i] - '0');
    any = true;
  }
  return any ? value : none;
}

}  // namespace

void LineEditor::begin(std::string_view prompt, size_t columns,
                       std::string& screen, const Completions* completions) {
  columns_ = std::max<size_t>(columns, 1);
  prompt_.assign(prompt);
  promptShown_ = prompt_;
  line_.clear();
  cursor_ = 0;
  state_ = State::kText;
  pending_.clear();
  shown_ = history_;
  shown_.emplace_back();
  entry_ = shown_.size() - 1;
  undo_.clear();
  last_ = Last::kOther;
  completions_ = completions;
  search_ = {};
  Place at = promptEnd();
  cursorRow_ = at.row;
  settle({0, 0}, at, screen);
  if (!measured_) {
    // Once: how wide the terminal shows a character of ambiguous width, as
    // the columns its cursor moves over one, written and taken back.
    measured_ = true;
    asked_ = Asked::kAmbiguousWidth;
    answersOwed_ = 2;
    answers_.clear();
    screen += kWhereIsTheCursor;
    screen += kSaveCursor;
    screen += ambiguousSample(charset_);
    screen += kWhereIsTheCursor;
    screen += kRestoreCursor;
    screen += "\x1b[J";
  }
}

LineEditor::Event LineEditor::feed(std::string_view& typed,
                                   std::string& screen) {
  for (;;) {
    char byte = 0;
    if (!replay_.empty()) {
      byte = replay_.front();
      replay_.erase(0, 1);
    } else if (!typed.empty()) {
      byte = typed.front();
      typed.remove_prefix(1);
    } else {
      return Event::kNone;
    }
    Event event = take(byte, screen);
    if (event != Event::kNone) return event;
  }
}

int LineEditor::patience() const {
  if (asked_ != Asked::kNothing) return kAnswerPatience;
  return state_ == State::kEscape ? kEscapePatience : 0;
}

LineEditor::Event LineEditor::pause(std::string& screen) {
  if (asked_ != Asked::kNothing) {
    answersOwed_ = 0;
    answers_.clear();
    answered(screen);
  } else if (state_ == State::kEscape) {
    state_ = State::kText;
    Event event = handle(kEscapeKey, screen);
    if (event != Event::kNone) return event;
  }
  std::string_view none;
  return feed(none, screen);
}

LineEditor::Event LineEditor::take(char byte, std::string& screen) {
  if (asked_ != Asked::kNothing) {
    keepWhileAsking(byte, screen);
    return Event::kNone;
  }
  int key = decode(byte);
  if (key == kNoKey || key == kReport) return Event::kNone;
  return handle(key, screen);
}

void LineEditor::keepWhileAsking(char byte, std::string& screen) {
  // The answer comes among the keys typed: those before it wait, and are
  // taken once the editor knows where its cursor is.
  kept_ += byte;
  if (byte != 'R') return;
  size_t start = kept_.rfind("\x1b[");
  if (start == std::string::npos) return;
  std::string_view parameters(kept_);
  parameters = parameters.substr(start + 2, kept_.size() - start - 3);
  size_t row = parameter(parameters, 0, 0);
  size_t column = parameter(parameters, 1, 0);
  if (row == 0 || column == 0 ||
      parameters.find(';') != parameters.rfind(';')) {
    return;
  }
  kept_.erase(start);
  answers_.push_back({row - 1, column - 1});
  if (answersOwed_ > 0) --answersOwed_;
  if (answersOwed_ == 0) answered(screen);
}

void LineEditor::answered(std::string& screen) {
  Asked asked = asked_;
  asked_ = Asked::kNothing;
  replay_.insert(0, kept_);
  kept_.clear();
  if (asked == Asked::kAmbiguousWidth) {
    // Measured where a character two columns wide fits with room after it:
    // one that ends a row leaves the cursor on it, as one column less would.
    // Where it did not fit, it went to the next row's start, and the next
    // line measures again.
    if (answers_.size() == 2 && answers_[0].row == answers_[1].row &&
        answers_[0].column + 2 < columns_) {
      size_t width = answers_[1].column - answers_[0].column;
      if (width == 2) {
        // A prompt that holds such characters lies otherwise than thought:
        // it is drawn anew.
        Place thought = promptEnd();
        ambiguous_ = 2;
        Place is = promptEnd();
        if (is.row != thought.row || is.column != thought.column) {
          cursorRow_ = is.row;
          drawWhole(screen);
        }
      }
    } else if (answers_.size() == 2) {
      measured_ = false;
    }
    answers_.clear();
    return;
  }
  // After a change of width: a terminal that cut its rows left the cursor
  // on its row, in a column it reached if the rows still ran on; one that
  // rewrapped them took the cursor with its character. Without an answer,
  // or where the two agree, they were rewrapped, as most terminals do.
  cursorRow_ = !answers_.empty() && answers_.back().column == cutColumn_ &&
                       cutColumn_ != rewrapped_.column
                   ? rowsIfCut_
                   : rewrapped_.row;
  answers_.clear();
  drawWhole(screen);
}

int LineEditor::decode(char byte) {
  auto c = static_cast<unsigned char>(byte);
  bool final = c >= 0x40 && c <= 0x7e;  // ends an escape sequence
  switch (state_) {
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        pending_.clear();
        return kNoKey;
      }
      if (byte == kEscape) return kNoKey;
      state_ = State::kText;
      return altKey(byte);
    case State::kCsi:
      if (c >= 0x20 && c <= 0x3f) {  // parameters and intermediates
        if (pending_.size() < kLongestEscape) pending_ += byte;
        return kNoKey;
      }
      state_ = State::kText;
      if (final) {
        std::string parameters;
        parameters.swap(pending_);
        return csiKey(byte, parameters);
      }
      // No byte of an escape sequence: the sequence is dropped, and the
      // byte is taken as itself.
      pending_.clear();
      break;
    case State::kSs3:
      state_ = State::kText;
      if (final) return csiKey(byte, "");
      break;
    case State::kCtrlX:
      state_ = State::kText;
      return byte == control('U') ? kUndo : kNoKey;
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
      if (!isControl(charset_, pending_)) return kCharacter;
      pending_.clear();  // a control character: dropped
      return kNoKey;
    }
    pending_.clear();  // a broken character is dropped; this byte starts anew
  }
  size_t size = characterSize(charset_, c);
  if (size == 0) return kNoKey;
  pending_ += byte;
  if (size > 1) return kNoKey;
  if (!isControl(charset_, pending_)) return kCharacter;
  pending_.clear();
  if (byte == kEscape) {
    state_ = State::kEscape;
    return kNoKey;
  }
  if (byte == control('X')) {
    state_ = State::kCtrlX;
    return kNoKey;
  }
  return c;
}

int LineEditor::altKey(char byte) {
  switch (byte) {
    case 'b':
      return kWordLeft;
    case 'f':
      return kWordRight;
    case 'd':
      return kKillWordForward;
    case '\x7f':  // Alt+Backspace
    case '\b':
      return kKillWordBack;
    case 'y':
      return kYankPop;
    case '<':
      return kFirstLine;
    case '>':
      return kLastLine;
    default:
      return kNoKey;  // any other Alt and a key: dropped
  }
}

int LineEditor::csiKey(char final, std::string_view parameters) {
  // xterm's modifiers: 1 and the sum of Shift 1, Alt 2 and Ctrl 4.
  size_t modifiers = parameter(parameters, 1, 1);
  bool byWord = modifiers > 1 && ((modifiers - 1) & 6) != 0;
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return byWord ? kWordRight : kRight;
    case 'D':
      return byWord ? kWordLeft : kLeft;
    case 'c':  // rxvt's Ctrl+Right and Ctrl+Left, ESC O c and ESC O d
      return kWordRight;
    case 'd':
      return kWordLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEndOfLine;
    case '~':
      return numberedKey(parameters);
    case 'R':  // an answer to where the cursor is, come too late
      return kReport;
    default:
      return kNoKey;
  }
}

int LineEditor::numberedKey(std::string_view parameters) {
  // ESC [ n ~, perhaps with modifiers after a semicolon.
  switch (parameter(parameters, 0, 0)) {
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
  if (search_.on) return searchKey(key, screen);
  return edit(key, screen);
}

size_t LineEditor::movedTo(int key) const {
  switch (key) {
    case control('B'):
    case kLeft:
      return cursor_ > 0 ? before(cursor_) : 0;
    case control('F'):
    case kRight:
      return cursor_ < line_.size() ? after(cursor_) : cursor_;
    case kWordLeft:
      return wordStartBefore(cursor_);
    case kWordRight:
      return wordEndAfter(cursor_);
    case control('A'):
    case kHome:
      return 0;
    case control('E'):
    case kEndOfLine:
      return line_.size();
    default:
      return std::string::npos;
  }
}

std::optional<LineEditor::Span> LineEditor::killedBy(int key) const {
  switch (key) {
    case control('U'):
      return Span{0, cursor_};
    case control('K'):
      return Span{cursor_, line_.size()};
    case kKillWordBack:
      return Span{wordStartBefore(cursor_), cursor_};
    case kKillWordForward:
      return Span{cursor_, wordEndAfter(cursor_)};
    case control('W'): {
      // Back to a space, as the terminal's own Ctrl+W.
      size_t from = cursor_;
      while (from > 0 && line_[before(from)] == ' ') from = before(from);
      while (from > 0 && line_[before(from)] != ' ') from = before(from);
      return Span{from, cursor_};
    }
    default:
      return std::nullopt;
  }
}

LineEditor::Event LineEditor::typeCharacter(Last last, std::string& screen) {
  std::string character;
  character.swap(pending_);
  // A mark combines with the character before it; with none, it is dropped.
  if (cursor_ == 0 && combines(charset_, character)) return Event::kNone;
  if (last != Last::kInsert) remember();
  insert(character, screen);
  last_ = Last::kInsert;
  return Event::kNone;
}

void LineEditor::startSearch(bool backward, std::string& screen) {
  shown_[entry_] = line_;
  search_ = {};
  search_.on = true;
  search_.backward = backward;
  search_.lineBefore = line_;
  search_.cursorBefore = cursor_;
  search_.entryBefore = entry_;
  promptShown_ = shownPrompt();
  drawWhole(screen);
}

LineEditor::Event LineEditor::edit(int key, std::string& screen) {
  Last last = last_;
  last_ = Last::kOther;
  if (key == kCharacter) return typeCharacter(last, screen);
  if (size_t to = movedTo(key); to != std::string::npos) {
    cursor_ = to;
    refresh(screen);
    return Event::kNone;
  }
  if (std::optional<Span> killed = killedBy(key)) {
    if (last == Last::kKill) last_ = Last::kKill;  // to join the ring's last
    kill(killed->from, killed->to);
    refresh(screen);
    return Event::kNone;
  }
  switch (key) {
    case '\r':
    case '\n':
      return enter(screen);
    case control('D'):
      if (line_.empty()) return Event::kEndOfInput;
      [[fallthrough]];
    case kDelete:
      if (cursor_ == line_.size()) return Event::kNone;
      remember();
      erase(cursor_, after(cursor_));
      break;
    case control('H'):
    case 0x7f:  // the Backspace key
      if (cursor_ == 0) return Event::kNone;
      remember();
      erase(before(cursor_), cursor_);
      break;
    case control('Y'):
      yank(screen);
      return Event::kNone;
    case kYankPop:
      if (last != Last::kYank) return Event::kNone;
      yankPop();
      break;
    case control('T'):
      transpose();
      break;
    case control('_'):
    case kUndo:
      undo();
      break;
    case control('L'):
      screen += "\x1b[H\x1b[2J";
      cursorRow_ = 0;
      drawWhole(screen);
      return Event::kNone;
    case control('P'):
    case kUp:
      if (entry_ > 0) recall(entry_ - 1);
      break;
    case control('N'):
    case kDown:
      if (entry_ + 1 < shown_.size()) recall(entry_ + 1);
      break;
    case kFirstLine:
      recall(0);
      break;
    case kLastLine:
      recall(shown_.size() - 1);
      break;
    case control('R'):
    case control('S'):
      startSearch(key == control('R'), screen);
      return Event::kNone;
    case '\t':
      last_ = last;
      complete(screen);
      return Event::kNone;
    default:
      return Event::kNone;  // any other control character is dropped
  }
  refresh(screen);
  return Event::kNone;
}

LineEditor::Event LineEditor::searchKey(int key, std::string& screen) {
  switch (key) {
    case kCharacter:
      search_.text += pending_;
      pending_.clear();
      searchFor(entry_, true);
      break;
    case control('H'):
    case 0x7f:
      if (search_.text.empty()) break;
      search_.text.erase(before(search_.text, search_.text.size()));
      entry_ = search_.entryBefore;
      line_ = search_.lineBefore;
      cursor_ = search_.cursorBefore;
      search_.failed = false;
      if (!search_.text.empty()) searchFor(entry_, true);
      break;
    case control('R'):
    case control('S'): {
      // Again: the next line that has the text; first, the last search's.
      bool again = !search_.text.empty();
      search_.backward = key == control('R');
      if (!again) search_.text = lastSearch_;
      if (!search_.text.empty()) searchFor(entry_, !again);
      break;
    }
    case control('G'):
    case kEscapeKey:
      entry_ = search_.entryBefore;
      line_ = search_.lineBefore;
      cursor_ = search_.cursorBefore;
      endSearch();
      drawWhole(screen);
      return Event::kNone;
    default:
      // Any other key takes the line found, and does what it does.
      endSearch();
      drawWhole(screen);
      return edit(key, screen);
  }
  promptShown_ = shownPrompt();
  drawWhole(screen);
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
      line_ = shown_[entry];
      cursor_ = at;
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
  for (size_t at = 0; at + wanted.size() <= text.size(); at = after(text, at)) {
    if (text.compare(at, wanted.size(), wanted) == 0) return at;
  }
  return std::string::npos;
}

void LineEditor::endSearch() {
  search_.on = false;
  promptShown_ = prompt_;
  undo_.clear();
}

std::string LineEditor::shownPrompt() const {
  if (!search_.on) return prompt_;
  std::string shown = search_.failed ? "(failed " : "(";
  shown += search_.backward ? "reverse-i-search)`" : "i-search)`";
  shown += search_.text;
  shown += "': ";
  return shown;
}

void LineEditor::insert(std::string_view text, std::string& screen) {
  if (line_.size() + text.size() > kLongestLine) return;
  bool atEnd = cursor_ == line_.size();
  Place from = advance(promptEnd(), line_);
  // The line copies the text: cppcheck takes it for keeping a pointer to it.
  // cppcheck-suppress danglingLifetime
  line_.insert(cursor_, text);
  cursor_ += text.size();
  Place to = advance(from, text);
  // Typing at the end of a row that still has room needs only the text
  // itself; anything else draws the line anew.
  // A mark that combines is drawn with its character, which may stand at the
  // end of the row above.
  if (atEnd && to.row == from.row && to.column < columns_ &&
      from.row == cursorRow_ && to.column > from.column) {
    screen += text;
    return;
  }
  refresh(screen);
}

void LineEditor::kill(size_t from, size_t to) {
  if (from == to) return;
  remember();
  std::string text = line_.substr(from, to - from);
  if (last_ == Last::kKill && !ring_.empty()) {
    // A removal right after another joins it, in the order of the line.
    if (from == cursor_) {
      ring_.back() += text;
    } else {
      ring_.back().insert(0, text);
    }
  } else {
    if (ring_.size() == kRingTexts) ring_.erase(ring_.begin());
    ring_.push_back(text);
  }
  erase(from, to);
  last_ = Last::kKill;
}

void LineEditor::yank(std::string& screen) {
  if (ring_.empty() || line_.size() + ring_.back().size() > kLongestLine) {
    return;
  }
  remember();
  yankFrom_ = cursor_;
  yankIndex_ = ring_.size() - 1;
  insert(ring_.back(), screen);
  last_ = Last::kYank;
}

void LineEditor::yankPop() {
  last_ = Last::kYank;
  if (ring_.size() < 2) return;
  yankIndex_ = yankIndex_ == 0 ? ring_.size() - 1 : yankIndex_ - 1;
  const std::string& text = ring_[yankIndex_];
  if (line_.size() - (cursor_ - yankFrom_) + text.size() > kLongestLine) {
    return;
  }
  line_.replace(yankFrom_, cursor_ - yankFrom_, text);
  cursor_ = yankFrom_ + text.size();
}

void LineEditor::transpose() {
  // Nothing before the cursor, or one character in all: nothing to swap.
  if (cursor_ == 0 || after(0) == line_.size()) return;
  size_t second = cursor_ == line_.size() ? before(cursor_) : cursor_;
  size_t first = before(second);
  size_t end = after(second);
  remember();
  std::string swapped = line_.substr(second, end - second);
  swapped += line_.substr(first, second - first);
  line_.replace(first, end - first, swapped);
  cursor_ = end;
}

void LineEditor::complete(std::string& screen) {
  bool again = last_ == Last::kTab;
  last_ = Last::kTab;
  if (completions_ == nullptr) return;  // Tab completes nothing here
  size_t start = cursor_;
  while (start > 0 && line_[before(start)] != ' ') start = before(start);
  std::string_view typed(line_.data() + start, cursor_ - start);
  std::vector<std::string> words;
  for (std::string& word : completions_->words()) {
    if (word.compare(0, typed.size(), typed) == 0 &&
        std::find(words.begin(), words.end(), word) == words.end()) {
      words.push_back(std::move(word));
    }
  }
  if (words.empty()) {
    screen += '\a';
    return;
  }
  // The longest start they all share, in whole characters.
  const std::string& first = words[0];
  size_t common = 0;
  while (common < first.size()) {
    size_t end = after(first, common);
    bool shared = std::all_of(words.begin(), words.end(), [&](const auto& w) {
      return w.compare(0, end, first, 0, end) == 0;
    });
    if (!shared) break;
    common = end;
  }
  if (common > typed.size()) {
    if (line_.size() + common - typed.size() > kLongestLine) return;
    remember();
    line_.replace(start, typed.size(), words[0], 0, common);
    cursor_ = start + common;
    refresh(screen);
    if (words.size() > 1) screen += '\a';
    return;
  }
  if (words.size() == 1) return;  // complete already
  if (again) {
    listCompletions(words, screen);
  } else {
    screen += '\a';
  }
}

void LineEditor::listCompletions(const std::vector<std::string>& words,
                                 std::string& screen) {
  // Below the line, in the order given, two spaces between; then the prompt
  // and the line again under them.
  Place end = advance(promptEnd(), line_);
  moveTo(end, screen);
  if (end.column != 0 || end.row == 0) screen += "\r\n";
  size_t column = 0;
  for (const std::string& word : words) {
    size_t width = columnsOf(word);
    if (column > 0 && column + 2 + width > columns_) {
      screen += "\r\n";
      column = 0;
    } else if (column > 0) {
      screen += "  ";
      column += 2;
    }
    screen += word;
    column = advance({0, column}, word).column;
  }
  screen += "\r\n";
  screen += promptShown_;
  Place at = promptEnd();
  cursorRow_ = at.row;
  settle({0, 0}, at, screen);
  refresh(screen);
}

void LineEditor::remember() {
  if (undo_.size() == kUndoSteps) undo_.erase(undo_.begin());
  undo_.push_back({line_, cursor_});
}

void LineEditor::undo() {
  if (undo_.empty()) return;
  line_ = undo_.back().line;
  cursor_ = undo_.back().cursor;
  undo_.pop_back();
}

size_t LineEditor::before(std::string_view text, size_t at) const {
  // GBK cannot be read backwards: a trail byte may look like a lead byte. So
  // the text is walked from its start.
  size_t previous = 0;
  for (size_t next = 0; next < at; next = after(text, next)) previous = next;
  return previous;
}

size_t LineEditor::after(std::string_view text, size_t at) const {
  auto size = [&](size_t i) {
    return std::max<size_t>(
        1, characterSize(charset_, static_cast<unsigned char>(text[i])));
  };
  at += size(at);
  // The marks that combine with a character go with it.
  while (at < text.size() && combines(charset_, text.substr(at, size(at)))) {
    at += size(at);
  }
  return std::min(at, text.size());
}

bool LineEditor::wordAt(size_t at) const {
  size_t size = std::max<size_t>(
      1, characterSize(charset_, static_cast<unsigned char>(line_[at])));
  return isWordCharacter(charset_, std::string_view(line_).substr(at, size));
}

size_t LineEditor::wordStartBefore(size_t at) const {
  std::vector<size_t> starts;
  for (size_t next = 0; next < at; next = after(next)) starts.push_back(next);
  while (!starts.empty() && !wordAt(starts.back())) starts.pop_back();
  while (!starts.empty() && wordAt(starts.back())) {
    at = starts.back();
    starts.pop_back();
  }
  return starts.empty() ? 0 : at;
}

size_t LineEditor::wordEndAfter(size_t at) const {
  while (at < line_.size() && !wordAt(at)) at = after(at);
  while (at < line_.size() && wordAt(at)) at = after(at);
  return at;
}

void LineEditor::erase(size_t from, size_t to) {
  line_.erase(from, to - from);
  cursor_ = from;
}

void LineEditor::recall(size_t entry) {
  // Each line keeps its edits while others show, until Enter.
  shown_[entry_] = line_;
  entry_ = entry;
  line_ = shown_[entry_];
  cursor_ = line_.size();
  undo_.clear();
}

LineEditor::Place LineEditor::advance(Place from, std::string_view text) const {
  Place at = from;
  for (size_t i = 0; i < text.size();) {
    size_t size = characterSize(charset_, static_cast<unsigned char>(text[i]));
    if (size == 0 || i + size > text.size()) size = 1;
    std::string_view character = text.substr(i, size);
    i += size;
    size_t width = character == "\t"
                       ? 8 - at.column % 8
                       : characterColumns(charset_, character, ambiguous_);
    if (width == 0) continue;
    // A character that does not fit the rest of the row goes to the next
    // one, as a terminal puts it.
    if (at.column + width > columns_ && at.column > 0) at = {at.row + 1, 0};
    at.column += width;
    if (at.column >= columns_) at = {at.row + 1, 0};
  }
  return at;
}

size_t LineEditor::columnsOf(std::string_view text) const {
  size_t columns = 0;
  for (size_t i = 0; i < text.size();) {
    size_t size = characterSize(charset_, static_cast<unsigned char>(text[i]));
    if (size == 0 || i + size > text.size()) size = 1;
    columns += characterColumns(charset_, text.substr(i, size), ambiguous_);
    i += size;
  }
  return columns;
}

LineEditor::Place LineEditor::placeOf(size_t at) const {
  Place place = advance(promptEnd(), std::string_view(line_).substr(0, at));
  if (at < line_.size() && place.column > 0) {
    // A wide character that does not fit the rest of the row stands at the
    // next one's start, and so does the cursor on it.
    size_t width =
        columnsOf(std::string_view(line_).substr(at, after(at) - at));
    if (place.column + width > columns_) place = {place.row + 1, 0};
  }
  return place;
}

void LineEditor::moveTo(Place to, std::string& screen) {
  if (to.row < cursorRow_) moveBy(screen, cursorRow_ - to.row, 'A');
  if (to.row > cursorRow_) moveBy(screen, to.row - cursorRow_, 'B');
  screen += '\r';
  moveBy(screen, to.column, 'C');
  cursorRow_ = to.row;
}

void LineEditor::settle(Place from, Place end, std::string& screen) {
  if (end.column == 0 && end.row > from.row) screen += kDownToTheNextRow;
  cursorRow_ = end.row;
}

void LineEditor::refresh(std::string& screen) {
  // The line is drawn whole after the prompt, which stays as it is, and
  // whatever the line held before is cleared below it.
  Place from = promptEnd();
  moveTo(from, screen);
  screen += "\x1b[J";
  screen += line_;
  settle(from, advance(from, line_), screen);
  moveTo(placeOf(cursor_), screen);
}

void LineEditor::drawWhole(std::string& screen) {
  moveBy(screen, cursorRow_, 'A');
  screen += "\r\x1b[J";
  screen += promptShown_;
  Place at = promptEnd();
  settle({0, 0}, at, screen);
  refresh(screen);
}

void LineEditor::redraw(size_t columns, std::string& screen) {
  columns_ = std::max<size_t>(columns, 1);
  cursorRow_ = 0;
  drawWhole(screen);
}

void LineEditor::resize(size_t columns, std::string& screen) {
  columns = std::max<size_t>(columns, 1);
  if (columns == columns_) return;
  if (asked_ != Asked::kWhereAfterResize) {
    // Where the cursor stood at the old width.
    Place now = placeOf(cursor_);
    cutColumn_ = now.column;
    rowsIfCut_ = now.row;
    if (asked_ == Asked::kAmbiguousWidth) answers_.clear();
  }
  cutColumn_ = std::min(cutColumn_, columns - 1);
  columns_ = columns;
  rewrapped_ = placeOf(cursor_);
  asked_ = Asked::kWhereAfterResize;
  ++answersOwed_;
  screen += kWhereIsTheCursor;
}

LineEditor::Event LineEditor::enter(std::string& screen) {
  Place end = advance(promptEnd(), line_);
  if (cursor_ != line_.size()) moveTo(end, screen);
  // A line, or a prompt, that filled its last row has the cursor on the
  // next one already.
  if (end.column != 0 || end.row == 0) screen += "\r\n";
  if (!line_.empty()) {
    if (history_.size() == kHistoryLines) history_.erase(history_.begin());
    history_.push_back(line_);
  }
  line_ += '\n';
  cursor_ = line_.size();
  return Event::kLine;
}
