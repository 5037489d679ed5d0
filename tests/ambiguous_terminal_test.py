"""The program on a terminal that shows characters of ambiguous width (the
middle dot, ā) two columns wide, as terminals do in an East Asian locale:
pyte (Debian's python3-pyte), told so, answering where its cursor is. The
line editor measures the width on the first line whose prompt leaves the
sample room after it, and never takes a measurement where the sample ends
the row, whose cursor then stands on it as one column less would. At the
name's prompt, a·āb, Home, End and x must then show 姓名：a·ābx with the
cursor after it, at every width: 80 (measured at the choice's prompt, 26 columns),
28 (there the sample ends the row) and 27 (there it does not fit).

Usage: ambiguous_terminal_test.py PROGRAM GBK|UTF-8
Exits 77 (skipped) without pyte, or, for GBK, luit.
"""
import sys
import time
import unicodedata

from facts import SHARED, labels
from terminals import Pyte, Unsettled, command_for, luit_problem, missing

NAME = labels("main")[0] + SHARED["colon"]
TYPED = "a·āb\x01\x05x"
LINE = "a·ābx"
CURSOR = 2 * len(NAME) + 7  # after the x


def two_wide_ambiguous():
    import pyte.screens

    narrow = pyte.screens.wcwidth

    def wcwidth(char):
        if unicodedata.east_asian_width(char) == "A":
            return 2
        return narrow(char)
    pyte.screens.wcwidth = wcwidth


def run(program, console, columns):
    terminal = Pyte(command_for(program, console), columns)
    try:
        terminal.settle()
        terminal.type(b"1\r")
        terminal.settle()
        for key in TYPED:
            terminal.type(key.encode())
            time.sleep(0.02)
        terminal.settle()
        rows, (row, column) = terminal.snapshot()
        shown = rows[row]
        if shown != NAME + LINE or column != CURSOR:
            return ("at %d columns the row is %r with the cursor at column "
                    "%d, not %r at %d" % (columns, shown, column,
                                          NAME + LINE, CURSOR))
        return None
    except Unsettled as why:
        return "at %d columns: %s" % (columns, why)
    finally:
        terminal.close()


def main():
    program, console = sys.argv[1], sys.argv[2]
    lacking = missing("pyte", console)
    if lacking:
        print("skipped:", lacking)
        return 77
    problem = console == "GBK" and luit_problem()
    if problem:
        print("FAIL:", problem)
        return 1
    two_wide_ambiguous()
    failures = [failure for failure in (run(program, console, columns)
                                        for columns in (80, 28, 27))
                if failure]
    for failure in failures:
        print("FAIL:", failure)
    print("ambiguous two wide: %d passed, %d failed"
          % (3 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
