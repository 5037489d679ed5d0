// The line editor's screen: where each character of the prompt and the line
// lies at the screen's width, how the line is drawn after an edit, and how
// it is drawn anew after a change of width, once the terminal's answer (or
// the want of one) has told where it now stands.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "io/line_editor.h"

namespace {

// Brings the cursor, waiting at a row's end after a character that filled
// it, to the start of the next row as the next character would: a space,
// written there, stepped back over and erased where it stands (ECH). A line
// end would do it as well, and so would erasing the row (EL), but a
// terminal that rewraps its rows (tmux, xterm.js) would take the line as
// ended there: erasing from a row's start ends the row above.
constexpr std::string_view kDownToTheNextRow = " \b\x1b[X";

void moveBy(std::string& screen, size_t count, char direction) {
  if (count == 0) return;
  screen += "\x1b[";
  screen += std::to_string(count);
  screen += direction;
}

}  // namespace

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
  std::optional<size_t> shown =
      ambiguousColumnsOf(*before, *afterSample, columns_);
  if (!shown) {
    measured_ = false;  // the next line measures again
    return;
  }
  if (*shown != 2) return;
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
  // Without an answer, or one that tells nothing, the rows were rewrapped,
  // as most terminals do, unless the terminal is one known to cut them.
  WidthChangeTold told =
      afterWidthChange({change.rewrapped, change.endsARow, change.cutColumn,
                        change.rowIfCut, reflow_, expected_},
                       change.answer, columns_);
  // The first answer that tells the two kinds apart settles it for the
  // run: a terminal does not change how it takes a change of width.
  if (told.told != Reflow::kUnknown) reflow_ = told.told;
  cursorRow_ = told.cursorRow;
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
