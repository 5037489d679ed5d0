#include "io/line_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

// How long to wait, in milliseconds, in a search, before an Esc alone is the
// Esc key that ends it (readline's keyseq-timeout, which also keeps an
// arrow's bytes together when a slow link parts them); and before a
// terminal that has not said where its cursor is never will.
constexpr int kEscapePatience = 500;
constexpr int kAnswerPatience = 250;
// Keys typed while an answer is awaited are kept until it comes; a terminal
// that lets this many through first is taken not to answer, so that a paste
// of any size is kept in a few KiB.
constexpr size_t kKeptWhileAsking = 4096;

// Saves the cursor's place, and goes back to it.
constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
// Brings the cursor, waiting at a row's end after a character that filled
// it, to the start of the next row as the next character would: a space,
// written there, stepped back over and erased where it stands (ECH). A line
// end would do it as well, and so would erasing the row (EL), but a
// terminal that rewraps its rows (tmux, xterm.js) would take the line as
// ended there: erasing from a row's start ends the row above.
constexpr std::string_view kDownToTheNextRow = " \b\x1b[X";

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

}  // namespace

void LineEditor::begin(std::string_view prompt, size_t columns,
                       std::string& screen,
                       const ConsoleCompletions* completions) {
  columns_ = std::max<size_t>(columns, 1);
  prompt_.assign(prompt);
  promptShown_ = prompt_;
  text_.set("", 0);
  decoder_.reset();
  shown_ = history_;
  shown_.emplace_back();
  entry_ = shown_.size() - 1;
  last_ = Last::kOther;
  completions_ = completions;
  search_ = {};
  Place at = promptEnd();
  cursorRow_ = at.row;
  stepPastFullRow({0, 0}, at, screen);
  if (!askedWho_) {
    // Before the questions where the cursor is, whose answers then tell
    // that no answer to it is still on its way.
    askedWho_ = true;
    TerminalAnswers::askWho(screen);
  }
  if (!measured_) {
    // How wide the terminal shows a character of ambiguous width, as the
    // columns its cursor moves over one, written and taken back.
    measured_ = true;
    answers_.ask(Question::kBeforeSample, screen);
    screen += kSaveCursor;
    screen += ambiguousSample(charset_);
    answers_.ask(Question::kAfterSample, screen);
    screen += kRestoreCursor;
    // Erased from a row's start, the row above would end there for a
    // terminal that rewraps: there the sample, which fits, is erased where
    // it stands.
    screen += at.column == 0 ? "\x1b[2X" : "\x1b[J";
  }
}

LineEditor::Event LineEditor::feed(std::string_view& typed,
                                   std::string& screen) {
  for (;;) {
    if (screen.size() >= kScreenBatch) return Event::kNone;
    Event event = Event::kNone;
    if (replayed_ < replay_.size()) {
      event = takeKey(replay_[replayed_++], screen);
    } else if (!typed.empty()) {
      replay_.clear();
      replayed_ = 0;
      char byte = typed.front();
      typed.remove_prefix(1);
      event = take(byte, screen);
    } else {
      return Event::kNone;
    }
    if (event != Event::kNone) return event;
  }
}

int LineEditor::patience() const {
  if (answers_.awaiting()) return kAnswerPatience;
  // Elsewhere Esc and a key are Alt and the key however long the key
  // takes, as in readline: Esc alone does nothing there.
  bool afterEscape = decoder_.waitingAfterEscape() || answers_.holding();
  return search_.on && afterEscape ? kEscapePatience : 0;
}

LineEditor::Event LineEditor::pause(std::string& screen) {
  if (answers_.awaiting()) {
    answers_.giveUp();
    answered(screen);
  } else {
    // An Esc held in case an answer began with it is the key it is.
    Event event = takeKeys(answers_.release(), screen);
    if (event != Event::kNone) return event;
    if (Key key = decoder_.pause(); !key.isNone()) {
      event = handle(key, screen);
      if (event != Event::kNone) return event;
    }
  }
  std::string_view none;
  return feed(none, screen);
}

void LineEditor::dropOwedAnswer(char byte) {
  TerminalAnswers::Answer answer;
  static_cast<void>(answers_.take(byte, answer));
}

LineEditor::Event LineEditor::take(char byte, std::string& screen) {
  TerminalAnswers::Answer answer;
  std::string_view keys = answers_.take(byte, answer);
  if (answer.kind != TerminalAnswers::Answer::Kind::kNone) {
    heard(answer, screen);
    return Event::kNone;
  }
  return takeKeys(keys, screen);
}

LineEditor::Event LineEditor::takeKeys(std::string_view keys,
                                       std::string& screen) {
  for (size_t i = 0; i < keys.size(); ++i) {
    Event event = takeKey(keys[i], screen);
    if (event != Event::kNone) {
      // The keys after the one that ended the line wait for the next.
      replay_.erase(0, replayed_);
      replay_.insert(0, keys.substr(i + 1));
      replayed_ = 0;
      return event;
    }
  }
  return Event::kNone;
}

LineEditor::Event LineEditor::takeKey(char byte, std::string& screen) {
  if (answers_.awaiting()) {
    keepWhileAsking(byte, screen);
    return Event::kNone;
  }
  Key key = decoder_.take(byte);
  if (key.isNone()) return Event::kNone;
  return handle(key, screen);
}

void LineEditor::keepWhileAsking(char byte, std::string& screen) {
  // Keys typed before the answer wait, and are taken once the editor knows
  // where its cursor is.
  kept_ += byte;
  if (kept_.size() > kKeptWhileAsking) {
    answers_.giveUp();
    answered(screen);
  }
}

void LineEditor::heard(const TerminalAnswers::Answer& answer,
                       std::string& screen) {
  if (answer.kind == TerminalAnswers::Answer::Kind::kWho) {
    // Who the terminal is gives the first guess of how it takes a change
    // of width; an answer to where its cursor went still settles it.
    Reflow told = reflowOfDeviceAttributes(answer.who);
    if (told != Reflow::kUnknown) expected_ = told;
    return;
  }
  Place at = {answer.row, answer.column};
  switch (answer.question) {
    case Question::kBeforeSample:
      beforeSample_ = at;
      break;
    case Question::kAfterSample:
      afterSample_ = at;
      break;
    case Question::kAfterResize:
      if (widthChange_) widthChange_->answer = at;
      break;
  }
  if (!answers_.awaiting()) answered(screen);
}

void LineEditor::answered(std::string& screen) {
  // What was kept goes before whatever of an earlier replay is left.
  replay_.erase(0, replayed_);
  replay_.insert(0, kept_);
  replayed_ = 0;
  kept_.clear();
  std::optional<Place> before = std::exchange(beforeSample_, std::nullopt);
  std::optional<Place> afterSample = std::exchange(afterSample_, std::nullopt);
  if (widthChange_) {
    // A change of width spoils a measurement under way: the next line
    // measures again.
    if (afterSample) measured_ = false;
    drawAtNewWidth(screen);
    return;
  }
  if (!before || !afterSample) return;
  // Measured where a character two columns wide fits with room after it:
  // one that ends a row leaves the cursor on it, as one column less would.
  // Where it did not fit, it went to the next row's start, and the next
  // line measures again.
  if (before->row != afterSample->row || before->column + 2 >= columns_) {
    measured_ = false;
    return;
  }
  if (afterSample->column - before->column != 2) return;
  // A prompt that holds such characters lies otherwise than thought: it is
  // drawn anew.
  Place thought = promptEnd();
  ambiguous_ = 2;
  Place is = promptEnd();
  if (is.row != thought.row || is.column != thought.column) {
    cursorRow_ = is.row;
    drawPromptAndLine(screen);
  }
}

LineEditor::Event LineEditor::handle(Key key, std::string& screen) {
  // What looks like an answer and was none the terminal gave (answers_
  // takes those): no key.
  if (key.isCursorReport()) return Event::kNone;
  if (search_.on) return searchKey(key, screen);
  Last last = last_;
  last_ = Last::kOther;
  if (key.isCharacter()) return typeCharacter(last, screen);
  return run(commandOf(key), last, screen);
}

size_t LineEditor::movedTo(Command command) const {
  size_t at = text_.cursor();
  switch (command) {
    case Command::kBackwardChar:
      return text_.before(at);
    case Command::kForwardChar:
      return at < line().size() ? text_.after(at) : at;
    case Command::kBackwardWord:
      return text_.wordStartBefore(at);
    case Command::kForwardWord:
      return text_.wordEndAfter(at);
    case Command::kBeginningOfLine:
      return 0;
    case Command::kEndOfLine:
      return line().size();
    default:
      return std::string::npos;
  }
}

std::optional<LineEditor::Span> LineEditor::killedBy(Command command) const {
  size_t at = text_.cursor();
  switch (command) {
    case Command::kUnixLineDiscard:
      return Span{0, at};
    case Command::kKillLine:
      return Span{at, line().size()};
    case Command::kBackwardKillWord:
      return Span{text_.wordStartBefore(at), at};
    case Command::kKillWord:
      return Span{at, text_.wordEndAfter(at)};
    case Command::kUnixWordRubout:  // back to a space, as the terminal's own
      return Span{text_.spaceWordStartBefore(at), at};
    default:
      return std::nullopt;
  }
}

LineEditor::Event LineEditor::typeCharacter(Last last, std::string& screen) {
  const std::string& character = decoder_.character();
  // A mark combines with the character before it; with none, it is dropped.
  if (text_.cursor() == 0 && combines(charset_, character)) {
    return Event::kNone;
  }
  insert(character, last != Last::kInsert, screen);
  last_ = Last::kInsert;
  return Event::kNone;
}

LineEditor::Event LineEditor::run(Command command, Last last,
                                  std::string& screen) {
  if (size_t to = movedTo(command); to != std::string::npos) {
    text_.moveTo(to);
    drawLine(screen);
    return Event::kNone;
  }
  if (std::optional<Span> killed = killedBy(command)) {
    bool join = last == Last::kKill;
    bool atEnd = killed->to == line().size();
    if (text_.kill(killed->from, killed->to, join) || join) {
      last_ = Last::kKill;
    }
    atEnd ? eraseAfterEnd(screen) : drawLine(screen);
    return Event::kNone;
  }
  size_t at = text_.cursor();
  switch (command) {
    case Command::kAcceptLine:
      return enter(screen);
    case Command::kEndOfFile:
      if (line().empty()) return Event::kEndOfInput;
      [[fallthrough]];
    case Command::kDeleteChar:
      if (!text_.erase(at, text_.after(at))) return Event::kNone;
      break;
    case Command::kBackwardDeleteChar: {
      bool atEnd = at == line().size();
      if (!text_.erase(text_.before(at), at)) return Event::kNone;
      if (atEnd) {
        eraseAfterEnd(screen);
        return Event::kNone;
      }
      break;
    }
    case Command::kYank:
      if (!text_.yank()) return Event::kNone;
      last_ = Last::kYank;
      break;
    case Command::kYankPop:
      if (last != Last::kYank) return Event::kNone;
      last_ = Last::kYank;
      text_.yankPop();
      break;
    case Command::kTransposeChars:
      text_.transpose();
      break;
    case Command::kUndo:
      text_.undo();
      break;
    case Command::kClearScreen:
      screen += "\x1b[H\x1b[2J";
      cursorRow_ = 0;
      drawPromptAndLine(screen);
      return Event::kNone;
    case Command::kPreviousHistory:
      if (entry_ > 0) recall(entry_ - 1);
      break;
    case Command::kNextHistory:
      if (entry_ + 1 < shown_.size()) recall(entry_ + 1);
      break;
    case Command::kBeginningOfHistory:
      recall(0);
      break;
    case Command::kEndOfHistory:
      recall(shown_.size() - 1);
      break;
    case Command::kReverseSearchHistory:
    case Command::kForwardSearchHistory:
      startSearch(command == Command::kReverseSearchHistory, screen);
      return Event::kNone;
    case Command::kComplete:
      complete(last == Last::kTab, screen);
      return Event::kNone;
    default:
      return Event::kNone;  // any other key is dropped
  }
  drawLine(screen);
  return Event::kNone;
}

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

void LineEditor::recall(size_t entry, std::optional<size_t> cursor) {
  // Each line keeps its edits while others show, until Enter.
  shown_[entry_] = line();
  entry_ = entry;
  text_.set(shown_[entry_], cursor.value_or(shown_[entry_].size()));
}

void LineEditor::insert(std::string_view text, bool newStep,
                        std::string& screen) {
  // Past the longest line, typing is dropped: a long paste stays cheap.
  if (line().size() + text.size() > kLongestLine) return;
  size_t at = text_.cursor();
  bool atEnd = at == line().size();
  Place from = advance(promptEnd(), line());
  if (!text_.insert(text, newStep)) return;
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
  drawLine(screen);
}

void LineEditor::complete(bool again, std::string& screen) {
  last_ = Last::kTab;
  if (completions_ == nullptr) return;  // Tab completes nothing here
  size_t start = text_.cursor();
  while (start > 0 && line()[text_.before(start)] != ' ') {
    start = text_.before(start);
  }
  std::string_view typed(line().data() + start, text_.cursor() - start);
  Matches matches = matchesOf(charset_, completions_->words(), typed);
  const std::vector<std::string>& words = matches.words;
  if (words.empty()) {
    screen += '\a';
    return;
  }
  if (matches.common.size() > typed.size()) {
    if (!text_.replace(start, matches.common)) return;
    drawLine(screen);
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
  Place end = advance(promptEnd(), line());
  moveTo(end, screen);
  endLine(end, screen);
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
    // A word that ends its row leaves the cursor waiting at the row's end:
    // the next goes on a row of its own after a line end, never wrapped to,
    // so that a terminal that rewraps keeps the rows apart.
    Place after = advance({0, column}, word);
    column = after.row > 0 ? columns_ : after.column;
  }
  screen += "\r\n";
  screen += promptShown_;
  Place at = promptEnd();
  cursorRow_ = at.row;
  stepPastFullRow({0, 0}, at, screen);
  drawLine(screen);
}

LineEditor::Place LineEditor::advance(Place from, std::string_view text) const {
  Place at = from;
  for (size_t i = 0; i < text.size();) {
    std::string_view character = nextCharacter(charset_, text.substr(i));
    i += character.size();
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
  return textColumns(charset_, text, ambiguous_);
}

LineEditor::Place LineEditor::placeOf(size_t at) const {
  std::string_view shown = this->line();
  Place place = advance(promptEnd(), shown.substr(0, at));
  if (at < shown.size() && place.column > 0) {
    // A wide character that does not fit the rest of the row stands at the
    // next one's start, and so does the cursor on it.
    size_t width = columnsOf(shown.substr(at, text_.after(at) - at));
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

void LineEditor::stepPastFullRow(Place from, Place end, std::string& screen) {
  if (end.column == 0 && end.row > from.row) screen += kDownToTheNextRow;
  cursorRow_ = end.row;
}

void LineEditor::drawLine(std::string& screen) {
  // The line is drawn whole after the prompt, which stays as it is, and
  // whatever the line held before is cleared below it. After a prompt that
  // fills its rows, the clearing would start at a row's start and end the
  // prompt's row there: the prompt is drawn again with the line.
  Place from = promptEnd();
  if (from.column == 0 && from.row > 0) {
    drawPromptAndLine(screen);
    return;
  }
  moveTo(from, screen);
  screen += "\x1b[J";
  writeLine(from, screen);
}

void LineEditor::eraseAfterEnd(std::string& screen) {
  // The line before the cursor stands as drawn: the cursor goes back to its
  // end, and what stood after it is erased, a few bytes however long the
  // line. Erased from a row's start, a terminal that rewraps would take the
  // row above as ended there: then the line is drawn anew.
  Place end = placeOf(line().size());
  Place from = promptEnd();
  if ((end.column == 0 && end.row > 0) || (from.column == 0 && from.row > 0)) {
    drawLine(screen);
    return;
  }
  moveTo(end, screen);
  screen += "\x1b[J";
}

void LineEditor::drawPromptAndLine(std::string& screen) {
  moveBy(screen, cursorRow_, 'A');
  screen += "\r\x1b[J";
  screen += promptShown_;
  Place at = promptEnd();
  stepPastFullRow({0, 0}, at, screen);
  writeLine(at, screen);
}

void LineEditor::writeLine(Place from, std::string& screen) {
  screen += line();
  stepPastFullRow(from, advance(from, line()), screen);
  moveTo(placeOf(text_.cursor()), screen);
}

void LineEditor::drawAtNewWidth(std::string& screen) {
  WidthChange change = *std::exchange(widthChange_, std::nullopt);
  const std::optional<Place>& answer = change.answer;
  // A terminal that cut its rows left the cursor on its row, in a column it
  // reached if the rows still ran on; so does xterm.js, which cuts the rows
  // of the line the cursor is on while it rewraps those above. One that
  // rewrapped them took the cursor with its character: where the line ends
  // a row, tmux leaves it at that row's end, as if it had just written the
  // last character. The first answer whose column tells the two kinds apart
  // settles it for the run: a terminal does not change how it takes a
  // change of width. Where the columns agree, the row cannot tell either:
  // tmux keeps the cursor on its screen row, rows going into its history
  // as the lines above grow and coming back as they shrink, just where a
  // terminal that cuts leaves it. Then, and without an answer, the rows
  // were rewrapped, as most terminals do, unless the terminal is one known
  // to cut them.
  bool cut =
      (reflow_ == Reflow::kUnknown ? expected_ : reflow_) == Reflow::kCuts;
  // Without an answer, a line whose end fills a row is taken as tmux leaves
  // it: were the cursor at the next row's start, the line is drawn a row too
  // low, leaving a row of it behind, not a row too high over one above.
  bool atRowEnd = change.endsARow && !answer;
  if (answer) {
    // At the row's end: in its last column, or, as tmux says it, past it.
    atRowEnd = change.endsARow && answer->column + 1 >= columns_;
    bool rewrapsThere = answer->column == change.rewrapped.column || atRowEnd;
    bool cutsThere = answer->column == change.cutColumn;
    if (reflow_ == Reflow::kUnknown && cutsThere != rewrapsThere) {
      reflow_ = cutsThere ? Reflow::kCuts : Reflow::kRewraps;
      cut = cutsThere;
    }
  }
  cursorRow_ =
      cut ? change.rowIfCut : change.rewrapped.row - (atRowEnd ? 1 : 0);
  drawPromptAndLine(screen);
}

void LineEditor::redraw(size_t columns, std::string& screen) {
  columns_ = std::max<size_t>(columns, 1);
  cursorRow_ = 0;
  drawPromptAndLine(screen);
}

void LineEditor::resize(size_t columns, std::string& screen) {
  columns = std::max<size_t>(columns, 1);
  if (columns == columns_) return;
  if (!widthChange_) {
    // Where the cursor stood at the width before.
    Place now = placeOf(text_.cursor());
    widthChange_ = WidthChange{{0, 0}, false, now.column, now.row, {}};
  }
  WidthChange& change = *widthChange_;
  change.cutColumn = std::min(change.cutColumn, columns - 1);
  columns_ = columns;
  change.rewrapped = placeOf(text_.cursor());
  change.endsARow = text_.cursor() == line().size() &&
                    change.rewrapped.column == 0 && change.rewrapped.row > 0;
  answers_.ask(Question::kAfterResize, screen);
}

void LineEditor::endLine(Place end, std::string& screen) {
  // A line, or a prompt, that filled its last row has the cursor on the
  // next one already, which still continues it: erased from its start, it
  // starts a line of its own.
  if (end.column != 0 || end.row == 0) {
    screen += "\r\n";
  } else {
    screen += "\x1b[K";
  }
}

LineEditor::Event LineEditor::enter(std::string& screen) {
  Place end = advance(promptEnd(), line());
  if (text_.cursor() != line().size()) moveTo(end, screen);
  endLine(end, screen);
  if (!line().empty()) {
    if (history_.size() == kHistoryLines) history_.erase(history_.begin());
    history_.push_back(line());
  }
  text_.set(line() + '\n', line().size() + 1);
  return Event::kLine;
}
