// What a terminal tells of how it takes a change of width, as pure rules of
// what it says: its answer to CSI > c (secondary device attributes), which
// passes through ssh, and the names it gives its programs. The line editor
// takes the first guess from them until a change of width tells
// (line_editor.h).
#pragma once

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
