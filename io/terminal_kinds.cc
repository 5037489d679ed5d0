#include "io/terminal_kinds.h"

#include <cstddef>

Reflow reflowOfDeviceAttributes(std::string_view parameters) {
  if (parameters.empty() || parameters.front() != '>') return Reflow::kUnknown;
  size_t kind = 0;
  size_t digits = 0;
  for (char c : parameters.substr(1)) {
    if (c == ';') break;
    if (c < '0' || c > '9' || ++digits > 5) return Reflow::kUnknown;
    kind = kind * 10 + static_cast<size_t>(c - '0');
  }
  if (digits == 0) return Reflow::kUnknown;
  switch (kind) {
    case 41:  // XTerm
    case 85:  // rxvt-unicode
      return Reflow::kCuts;
    case 83:  // GNU screen
    case 84:  // tmux
      return Reflow::kRewraps;
    default:
      return Reflow::kUnknown;
  }
}

Reflow reflowOfNames(const char* term, const char* xtermVersion,
                     const char* tmux, const char* sty) {
  if (term != nullptr) {
    std::string_view name(term);
    if (name == "linux" || name.substr(0, 4) == "rxvt") return Reflow::kCuts;
  }
  if (xtermVersion != nullptr && tmux == nullptr && sty == nullptr) {
    return Reflow::kCuts;
  }
  return Reflow::kUnknown;
}

WidthChangeTold afterWidthChange(const WidthChangeSeen& change,
                                 std::optional<ScreenPlace> answer,
                                 size_t columns) {
  // xterm.js cuts the rows of the line the cursor is on while it rewraps
  // those above: it leaves the cursor as one that cuts. Where the columns
  // agree, the row cannot tell either: tmux keeps the cursor on its screen
  // row, rows going into its history as the lines above grow and coming
  // back as they shrink, just where a terminal that cuts leaves it.
  WidthChangeTold told{Reflow::kUnknown, 0};
  bool cut = (change.known == Reflow::kUnknown ? change.guessed
                                               : change.known) == Reflow::kCuts;
  // Without an answer, a line whose end fills a row is taken as tmux leaves
  // it: were the cursor at the next row's start, the line is drawn a row too
  // low, leaving a row of it behind, not a row too high over one above.
  bool atRowEnd = change.endsARow;
  if (answer) {
    atRowEnd = change.endsARow && answer->column + 1 >= columns;
    bool rewrapsThere = answer->column == change.rewrapped.column || atRowEnd;
    bool cutsThere = answer->column == change.cutColumn;
    if (change.known == Reflow::kUnknown && cutsThere != rewrapsThere) {
      told.told = cutsThere ? Reflow::kCuts : Reflow::kRewraps;
      cut = cutsThere;
    }
  }
  told.cursorRow =
      cut ? change.rowIfCut : change.rewrapped.row - (atRowEnd ? 1 : 0);
  return told;
}

std::optional<size_t> ambiguousColumnsOf(ScreenPlace before, ScreenPlace after,
                                         size_t columns) {
  // Measured where a character two columns wide fits with room after it:
  // one that ends a row leaves the cursor on it, as one column less would.
  if (before.row != after.row || before.column + 2 >= columns) {
    return std::nullopt;
  }
  return after.column - before.column == 2 ? 2 : 1;
}
