#include "io/line_editor.h"

#include <algorithm>
#include <optional>
#include <string>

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
// The middle dot, ambiguous in width, in each encoding: what the editor
// measures the terminal by.
std::string_view ambiguousSample(Charset charset) {
  return charset == Charset::kGbk ? "\xa1\xa4" : "\xc2\xb7";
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
  // Who the terminal is, once, before the questions where the cursor is,
  // whose answers then tell that no answer to it is still on its way.
  answers_.askWho(screen);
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
