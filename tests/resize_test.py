"""Changes the width of the terminal under the program's line editor, on
three kinds of terminal, and holds the screen to what a user must see after
each: tmux, which rewraps every line; pyte (Debian's python3-pyte), which
cuts every row, as xterm and the Linux console do; and xterm.js
(@xterm/headless, through tests/xterm_headless.js), which rewraps the lines
above the cursor's and cuts the rows of the cursor's own.

At each change the program is stopped (SIGSTOP) while the terminal takes
the new width, and the screen is read then: the rows above the prompt as
the terminal itself left them. Once the program has gone on and drawn, the
screen must show those rows unchanged, then the prompt and the line once,
laid out at the new width, with the cursor on its character.

A GBK program runs through luit. Before each key typed and each screen read
the test waits for the program to wait for a key (terminals.settle()).

Usage: resize_test.py PROGRAM GBK|UTF-8 TERMINAL [CASE...]
       resize_test.py PROGRAM GBK|UTF-8 TERMINAL --random [COUNT [SEED [JOBS]]]
With --random, COUNT sequences of random keys and changes of width (12 to
120 columns), each checked after every step as the cases are.
TERMINAL is tmux, pyte or xterm.js. Exits 77 (skipped) without what the
terminal needs: tmux, pyte, or node and tests/xterm/node_modules (npm ci
--prefix tests/xterm); and, for GBK, luit. A luit that cannot run fails it
at once, saying why.
"""
import os
import signal
import sys
import time

from facts import SHARED, labels
from line_model import BYTES, KEYS, TEXT, Model, layout, listing
from terminals import (ROWS, Pyte, Tmux, Unsettled, XtermJs, command_for,
                       luit_problem, missing, stop)


CHOICE = SHARED["choice"]
NAME = labels("main")[0] + SHARED["colon"]
FIND = SHARED["find"]
SEARCH = "(reverse-i-search)`': "


def contact(name):
    return "1\r%s\rp\re\r1\r2\r\r" % name


# Each case: what it types before, its steps, and the line at the end. A
# step is ("type", TEXT), ("resize", COLUMNS), ("split", COLUMNS) or
# ("unsplit",), tmux's alone for the last two, or ("settle", COLUMNS...).
# `listed` is Tab's listing, shown under the line before it is drawn again.
#
# A tie: after the change of width the cursor's column is the same whether
# the terminal cut its rows or rewrapped them, and so is its screen row, as
# tmux keeps it, putting rows into its history or taking them back. No
# answer tells them apart, and the editor takes the rows as rewrapped until
# a change of width has told: on the other terminals, "settle" makes such
# changes first, from the case's width to each of COLUMNS; on tmux it is
# nothing.
CASES = {
    "wrapped-narrowed": dict(
        columns=20, prompt=NAME, setup="1\r",
        steps=[("type", "abcdefghijklmnop"), ("resize", 12)],
        line="abcdefghijklmnop"),
    "narrowed-widened-key": dict(
        columns=40, prompt=FIND, setup="2\r",
        steps=[("resize", 17), ("resize", 115), ("type", "\x06")], line=""),
    "ends-a-row-narrowed": dict(
        columns=80, prompt=FIND, setup="2\r",
        steps=[("type", "e测"), ("settle", 20, 80), ("resize", 15)],
        line="e测"),
    "split-beside": dict(
        columns=40, prompt=NAME, setup="1\r", tmux=True,
        steps=[("type", "abcdefghijklmnopqrstuvwxyz0123456789"),
               ("split", 20)],
        line="abcdefghijklmnopqrstuvwxyz0123456789"),
    "split-killed-search": dict(
        columns=33, prompt=SEARCH, setup="2\r", tmux=True,
        steps=[("type", "16"), ("split", 11), ("unsplit",), ("type", "\x12")],
        line="16", ),
    "listing-after-two": dict(
        columns=20, prompt=FIND,
        setup="".join(contact(name) for name in
                      ["α1", "a·b", "李", "x，y", "αβ", "张三丰", "1周张。赵",
                       "1", "e", "9r"]) + "\x0c2\r",
        steps=[("resize", 100), ("resize", 49), ("type", "\t\t")], line="",
        listed=["α1", "a·b", "李", "x，y", "αβ", "张三丰", "1周张。赵", "1",
                "e", "9r"]),
    # Tab's listing at 20 columns, its first row filled to the last column,
    # then the window widened: tmux keeps its rows apart.
    "listing-then-wider": dict(
        columns=20, prompt=FIND, tmux=True,
        setup="".join(contact(name) for name in
                      ["aaaaaaaaa", "aabbbbbbb", "aac", "aad张"]) + "\x0c2\ra",
        steps=[("type", "\t\t"), ("resize", 37)], line="aa",
        apart=["aaaaaaaaa  aabbbbbbb", "aac  aad张"]),
    "tab-after-two": dict(
        columns=80, prompt=FIND, setup=contact("2") + "\x0c2\r",
        steps=[("resize", 114), ("resize", 12), ("type", "\t\t")],
        line="2"),
    "tie-narrowed": dict(
        columns=40, prompt=NAME, setup="1\r",
        steps=[("type", "x" * 38), ("settle", 39, 40), ("resize", 20)],
        line="x" * 38),
    # The Linux console's name, and rxvt's, say that the terminal cuts: pyte,
    # so named, ties right at the first change.
    "tie-narrowed-named-linux": dict(
        columns=40, prompt=NAME, setup="1\r", only="pyte",
        named={"TERM": "linux"},
        steps=[("type", "x" * 38), ("resize", 20)], line="x" * 38),
    "tie-widened-named-rxvt": dict(
        columns=20, prompt=NAME, setup="1\r", only="pyte",
        named={"TERM": "rxvt-unicode-256color"},
        steps=[("type", "x" * 50), ("resize", 40)], line="x" * 50),
    "tie-widened": dict(
        columns=20, prompt=NAME, setup="1\r",
        steps=[("type", "x" * 50), ("settle", 19, 20), ("resize", 40)],
        line="x" * 50),
    "filled-key-by-key": dict(
        columns=40, prompt=NAME, setup="1\r",
        steps=[("type", "a" * 50), ("resize", 30)], line="a" * 50),
    "drag": dict(
        columns=70, prompt=NAME, setup="1\r",
        steps=[("type", "张三abc李四defgh")] +
        [("resize", w) for w in range(65, 14, -5)] + [("resize", 90)],
        line="张三abc李四defgh"),
}


def run(case, program, console, kind):
    command = command_for(program, console)
    if case.get("named"):
        terminal = Pyte(command, case["columns"], case["named"])
    else:
        terminal = {"tmux": Tmux, "pyte": Pyte, "xterm.js": XtermJs}[kind](
            command, case["columns"])
    try:
        terminal.settle()
        for key in case["setup"]:
            terminal.type(key.encode())
            if key == "\r":
                terminal.settle()
        terminal.settle()
        references = []
        steps = []
        for step in case["steps"]:
            if step[0] != "settle":
                steps.append(step)
            elif kind != "tmux":
                steps += [("resize", columns) for columns in step[1:]]
        for step in steps:
            if step[0] == "type":
                for key in step[1]:
                    terminal.type(key.encode())
                    time.sleep(0.02)
                terminal.settle()
                continue
            pid = terminal.program()
            stop(pid)
            if step[0] == "resize":
                terminal.resize(step[1], references)
            elif step[0] == "split":
                terminal.split(step[1], references)
            else:
                terminal.unsplit(references)
            os.kill(pid, signal.SIGCONT)
            terminal.settle()
        return judge(case, references[-1], terminal.snapshot(),
                     terminal.columns)
    except Unsettled as why:
        return str(why)
    finally:
        terminal.close()


def judge(case, reference, shown, columns):
    """What is wrong with the screen `shown`, given the rows the terminal
    left at the last change of width (`reference`); None where nothing."""
    prompt, line = case["prompt"], case["line"]
    rows, cursor = shown
    before, _ = reference
    for row in case.get("apart", []):
        if row not in rows:
            return "the listing's row %r is not on the screen: %r" % (row, rows[:30])
    # The prompt's first row as the terminal left it: the last that starts
    # with the prompt's first characters (the line's own prompt while it
    # searched is the one it started with).
    start_prompt = NAME if prompt == NAME else FIND
    if prompt == SEARCH:
        start_prompt = FIND
    start = next((r for r in range(len(before) - 1, -1, -1)
                  if before[r].startswith(start_prompt[:2])), None)
    if start is None:
        return "the terminal left no prompt on the screen: %r" % before
    want = list(before[:start])
    drawn, place = layout(prompt, list(line), case.get("cursor", len(line)),
                          columns)
    if "listed" in case or case["steps"][-1] == ("type", "\t\t"):
        words = case.get("listed", [line])
        if len(words) > 1:
            want += layout(prompt, list(line), len(line), columns)[0]
            want += listing(words, columns)
    top = len(want)
    want += drawn
    want += [""] * (len(rows) - len(want))
    want_cursor = (top + place[0], place[1])
    if rows == want and cursor == want_cursor:
        return None
    first = next(r for r in range(len(rows)) if rows[r] != want[r]) \
        if rows != want else None
    return ("the screen differs%s; cursor %r, want %r\n  shown: %r\n  want:  %r"
            % ("" if first is None else " from row %d" % first, cursor,
               want_cursor, rows[max(0, (first or top) - 3):top + len(drawn) + 1],
               want[max(0, (first or top) - 3):top + len(drawn) + 1]))


# Random keys and changes of width, as editor_differential.py types them on
# tmux, here on any of the terminals: text, moves and removals, and changes
# of width from 12 to 120 columns, each held to the rows the terminal left.


def reference_start(before, prompt):
    return next((r for r in range(len(before) - 1, -1, -1)
                 if before[r].startswith(prompt[:2])), None)


def random_sequence(n, seed, program, console, kind):
    import random
    rng = random.Random(seed * 100003 + n)
    columns = rng.randint(20, 80)
    command = command_for(program, console)
    # pyte cuts its rows as xterm does, and here it says it is xterm, so that
    # a change of width whose answer cannot tell the kinds apart is taken
    # right before any has told (the cases hold the program to it unnamed).
    terminal = (Pyte(command, columns, {"XTERM_VERSION": "XTerm(379)"})
                if kind == "pyte" else
                {"tmux": Tmux, "xterm.js": XtermJs}[kind](command, columns))
    try:
        terminal.settle()
        prompt = CHOICE
        if rng.random() < 0.5:
            terminal.type(b"1\r")
            prompt = NAME
        terminal.settle()
        reference = terminal.snapshot()
        model, done = Model(), []
        for _ in range(rng.randint(10, 30)):
            roll = rng.random()
            if roll < 0.15:
                width = rng.randint(12, 120)
                pid = terminal.program()
                stop(pid)
                references = []
                terminal.resize(width, references)
                reference = references[-1]
                os.kill(pid, signal.SIGCONT)
                done.append("resize:%d" % width)
            elif roll < 0.75:
                ch = rng.choice(TEXT)
                terminal.type(ch.encode())
                model.type(ch)
                done.append(ch)
            else:
                key = rng.choice(list(BYTES))
                terminal.type(BYTES[key])
                model.type(KEYS[key])
                done.append(KEYS[key])
            terminal.settle()
            rows, shown_cursor = terminal.snapshot()
            start = reference_start(reference[0], prompt)
            if start is None:
                return "%d: no prompt left on the screen" % n
            drawn, place = layout(prompt, model.line, model.cursor,
                                  terminal.columns)
            want = reference[0][:start] + [row.rstrip() for row in drawn]
            want += [""] * (len(rows) - len(want))
            if rows != want or shown_cursor != (start + place[0], place[1]):
                first = next((r for r in range(len(rows)) if rows[r] != want[r]),
                             start)
                return ("%d (width %d): after %s, rows from %d shown %r, want "
                        "%r; cursor %r, want %r"
                        % (n, columns, " ".join(done), first,
                           rows[first:first + 4], want[first:first + 4],
                           shown_cursor, (start + place[0], place[1])))
        return None
    except Unsettled as why:
        return "%d: %s" % (n, why)
    finally:
        terminal.close()


def random_run(program, console, kind, count, seed, jobs):
    from concurrent.futures import ThreadPoolExecutor
    with ThreadPoolExecutor(jobs) as pool:
        found = list(pool.map(
            lambda n: random_sequence(n, seed, program, console, kind),
            range(count)))
    failures = [wrong for wrong in found if wrong]
    for wrong in failures:
        print("FAIL", wrong)
    print("resize %s random: %d passed, %d failed"
          % (kind, count - len(failures), len(failures)))
    return 1 if failures else 0


def main():
    program, console, kind = sys.argv[1:4]
    names = sys.argv[4:] or list(CASES)
    lacking = missing(kind, console)
    if lacking:
        print("skipped:", lacking)
        return 77
    problem = console == "GBK" and luit_problem()
    if problem:
        print("FAIL:", problem)
        return 1
    if names[0] == "--random":
        count, seed, jobs = (int(n) for n in (names[1:] + ["20", "1", "4"])[:3])
        return random_run(os.path.abspath(program), console, kind, count, seed,
                          jobs)
    failures = 0
    for name in names:
        case = CASES[name]
        if case.get("tmux") and kind != "tmux":
            continue
        if case.get("only", kind) != kind:
            continue
        wrong = run(case, os.path.abspath(program), console, kind)
        print("%s %s: %s" % ("FAIL" if wrong else "ok", name, wrong or ""))
        failures += wrong is not None
    ran = sum(1 for n in names if (kind == "tmux" or not CASES[n].get("tmux"))
              and CASES[n].get("only", kind) == kind)
    print("resize %s: %d passed, %d failed" % (kind, ran - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
