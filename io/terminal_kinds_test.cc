#include "io/terminal_kinds.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalKinds, WhoTheTerminalSaysItIs) {
  struct Case {
    const char* answer;  // the parameters of ESC [ ... c
    Reflow reflow;
  };
  const Case cases[] = {
      {">41;379;0", Reflow::kCuts},       // XTerm 379
      {">85;95;0", Reflow::kCuts},        // rxvt-unicode 9.5
      {">84;0;0", Reflow::kRewraps},      // tmux
      {">83;40900;0", Reflow::kRewraps},  // GNU screen 4.9
      {">0;276;0", Reflow::kUnknown},     // xterm.js, a VT100 by its answer
      {">1;10;0", Reflow::kUnknown},      // VTE (GNOME Terminal)
      {"?6", Reflow::kUnknown},           // pyte's primary answer
      {"?1;2", Reflow::kUnknown},
      {">", Reflow::kUnknown},
      {"", Reflow::kUnknown},
      {">410;1;0", Reflow::kUnknown},
      {">4a1;1", Reflow::kUnknown},
      {">0000041;1", Reflow::kUnknown},  // more digits than any kind has
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.reflow, reflowOfDeviceAttributes(c.answer)) << c.answer;
  }
}

TEST(TerminalKinds, WhatTheTerminalsNamesSay) {
  struct Case {
    const char* term;
    const char* xtermVersion;
    const char* tmux;
    const char* sty;
    Reflow reflow;
  };
  const Case cases[] = {
      {"linux", nullptr, nullptr, nullptr, Reflow::kCuts},
      {"rxvt-unicode-256color", nullptr, nullptr, nullptr, Reflow::kCuts},
      {"rxvt", nullptr, nullptr, nullptr, Reflow::kCuts},
      {"xterm-256color", "XTerm(379)", nullptr, nullptr, Reflow::kCuts},
      // tmux or screen in xterm is the terminal here.
      {"screen", "XTerm(379)", "/tmp/tmux-0/default,1,0", nullptr,
       Reflow::kUnknown},
      {"screen", "XTerm(379)", nullptr, "1.pts-0.host", Reflow::kUnknown},
      {"xterm-256color", nullptr, nullptr, nullptr, Reflow::kUnknown},
      {nullptr, nullptr, nullptr, nullptr, Reflow::kUnknown},
      {"linuxish", nullptr, nullptr, nullptr, Reflow::kUnknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.reflow, reflowOfNames(c.term, c.xtermVersion, c.tmux, c.sty))
        << (c.term ? c.term : "(no TERM)");
  }
}

TEST(TerminalKinds, WhatTheAnswerAfterAChangeOfWidthTells) {
  // "name: " and 100 letters at 40 columns, the cursor at the end: row 2,
  // column 26. At 50 columns the rows rewrapped put it on row 2, column 6;
  // cut, they left it on row 2, column 26. At 20 columns, 80 bytes end their
  // fourth row: rewrapped, the cursor waits at its end.
  const Reflow unknown = Reflow::kUnknown;
  const Reflow cuts = Reflow::kCuts;
  const Reflow rewraps = Reflow::kRewraps;
  const WidthChangeSeen wider = {{2, 6}, false, 26, 2, unknown, rewraps};
  const WidthChangeSeen endsARow = {{4, 0}, true, 0, 2, unknown, rewraps};
  struct Case {
    const char* name;
    WidthChangeSeen change;
    std::optional<ScreenPlace> answer;  // from the screen's top
    size_t columns;
    Reflow told;
    size_t cursorRow;
  };
  const Case cases[] = {
      {"rewrapped", wider, ScreenPlace{9, 6}, 50, rewraps, 2},
      {"cut", wider, ScreenPlace{9, 26}, 50, cuts, 2},
      {"no answer: as guessed", wider, std::nullopt, 50, unknown, 2},
      {"a column neither gives: as guessed", wider, ScreenPlace{9, 7}, 50,
       unknown, 2},
      {"known to cut, whatever the answer",
       {{3, 6}, false, 26, 2, cuts, rewraps},
       ScreenPlace{9, 6},
       50,
       unknown,
       2},
      {"guessed to cut, a tie",
       {{3, 26}, false, 26, 2, unknown, cuts},
       ScreenPlace{9, 26},
       50,
       unknown,
       2},
      {"at the row's end, past it (tmux)", endsARow, ScreenPlace{9, 20}, 20,
       rewraps, 3},
      {"at the row's end, in its last column (xterm)", endsARow,
       ScreenPlace{9, 19}, 20, rewraps, 3},
      {"at the row's end, no answer", endsARow, std::nullopt, 20, unknown, 3},
      {"at the row's end, column 0 either way: as guessed", endsARow,
       ScreenPlace{9, 0}, 20, unknown, 4},
      {"at the row's end, cut",
       {{4, 0}, true, 5, 2, unknown, rewraps},
       ScreenPlace{9, 5},
       20,
       cuts,
       2},
  };
  for (const Case& c : cases) {
    WidthChangeTold told = afterWidthChange(c.change, c.answer, c.columns);
    EXPECT_EQ(c.told, told.told) << c.name;
    EXPECT_EQ(c.cursorRow, told.cursorRow) << c.name;
  }
}

TEST(TerminalKinds, HowWideTheSampleShowed) {
  struct Case {
    ScreenPlace before;
    ScreenPlace after;
    size_t columns;
    std::optional<size_t> shown;
  };
  const Case cases[] = {
      {{4, 10}, {4, 11}, 80, 1},
      {{4, 10}, {4, 12}, 80, 2},
      {{4, 77}, {4, 79}, 80, 2},             // room for it and one more
      {{4, 78}, {4, 79}, 80, std::nullopt},  // two columns would end the row
      {{4, 79}, {5, 1}, 80, std::nullopt},   // gone to the next row
      {{4, 0}, {4, 2}, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, ambiguousColumnsOf(c.before, c.after, c.columns))
        << c.before.column << " to " << c.after.column;
  }
}

}  // namespace
