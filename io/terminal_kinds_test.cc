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

}  // namespace
