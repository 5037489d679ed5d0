// What a terminal's answers and names tell the line editor, as pure rules:
// how it takes a change of width, from its answer to CSI > c (secondary
// device attributes), which passes through ssh, from the names it gives its
// programs, and from where its cursor went at a change; and how wide it
// shows a character of ambiguous width, from where its cursor stood around
// one. The line editor asks, and draws by what these say (line_editor.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// How a terminal takes a change of width: it rewraps every line (tmux, GNU
// screen, most current terminals), or cuts every row (xterm, rxvt-unicode,
// the Linux console); unknown where nothing told.
enum class Reflow { kUnknown, kRewraps, kCuts };

// What an answer to CSI > c tells, given its parameters between ESC [ and
// the final c: ">41;379;0" from XTerm 379. The terminals known by the first
// number: XTerm (41) and rxvt-unicode (85) cut; tmux (84) and GNU screen (83)
// rewrap. Any other answer, a primary one ("?6" from pyte) among them, tells
// nothing.
Reflow reflowOfDeviceAttributes(std::string_view parameters);

// What the names a terminal gives its programs tell (nullptr where one is
// not set): the Linux console (TERM=linux) and rxvt (TERM=rxvt...) cut, and
// so does xterm (XTERM_VERSION) unless tmux (TMUX) or GNU screen (STY) runs
// in it and is the terminal here.
Reflow reflowOfNames(const char* term, const char* xtermVersion,
                     const char* tmux, const char* sty);

// A place on the screen: a row and a column, from 0. The editor counts rows
// from the prompt's first; the terminal's answers, from the screen's top.
struct ScreenPlace {
  size_t row;
  size_t column;
};

// What the editor knows of a change of width before the terminal answers:
// where the cursor is now if the terminal rewrapped its rows, and whether
// the line's end then fills a row; its column and row if the terminal cut
// them; and how the terminal takes a change, as known, or as guessed.
struct WidthChangeSeen {
  ScreenPlace rewrapped;
  bool endsARow;
  size_t cutColumn;
  size_t rowIfCut;
  Reflow known;
  Reflow guessed;  // kRewraps or kCuts
};

// What the answer to where the cursor went after the change (none where
// none came) tells, on a screen `columns` wide: how the terminal takes a
// change, where the answer is the first to tell the kinds apart (kUnknown
// where it is not), and the cursor's row counted from the prompt's first
// one. A terminal that cut its rows left the cursor in the column it had,
// or the last; one that rewrapped took it with its character, and where the
// line's end fills a row leaves it at that row's end, in its last column or
// past it, as if it had just written the last character. Where the columns
// agree, and without an answer, the kind known, or else guessed, holds.
struct WidthChangeTold {
  Reflow told;
  size_t cursorRow;
};
WidthChangeTold afterWidthChange(const WidthChangeSeen& change,
                                 std::optional<ScreenPlace> answer,
                                 size_t columns);

// How many columns a terminal `columns` wide showed the sample of ambiguous
// width in, from where its cursor stood before and after it: 1 or 2; none
// where the answers cannot tell, the sample having gone to the next row or
// having had no room for a character two columns wide after it, and the
// next line is to measure again.
std::optional<size_t> ambiguousColumnsOf(ScreenPlace before, ScreenPlace after,
                                         size_t columns);
