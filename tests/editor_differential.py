"""Types random keys into the program's line editor on a real terminal,
tmux's, and after every key holds what tmux shows, and where its cursor is,
against a model of the keys written here on its own: the line, the cursor,
and the rows that the prompt and the line take at the screen's width, each
character as wide as Unicode has it (East Asian Wide and Fullwidth two
columns, ambiguous ones one, as tmux shows them). A GBK program runs through
luit. Each sequence starts the program anew at a random width from 20 to 80
columns, at the choice's prompt or at the name's. Through luit, a character
beyond ASCII is never typed after Alt and a key, since luit then now and
again drops it.
Among the keys come changes of width of every sort: the window resized
(12 to 120 columns), a pane split off beside the program's, and killed
again; after each, the lines above the prompt's must be as they were, and
the prompt and the line shown once at the new width (--no-resizes leaves
them out).
Usage: editor_differential.py PROGRAM GBK|UTF-8 [COUNT] [SEED] [JOBS]
       [--no-resizes] [--no-rests] [--only=N,N...]
At each change of width the program is stopped while tmux takes it: the
lines above are then what tmux itself made of them. With --no-rests it is
not, and nothing waits for the program after a key or a change: the keys
after a change are typed while it awaits the terminal's answer, and the
screen is judged once, at the end, against the lines above as they were
before the first key. --only runs the sequences numbered so alone.
A few sequences fail with or without rests, on tmux 3.3a's own fault: a
pane split off beside the program's is killed, and tmux puts the cursor
rows above the character it stood on (seed 1's 69, 86 and 832).
Exits 77 (skipped) without tmux, or without luit for GBK.
"""
import os
import random
import shutil
import signal
import sys
from concurrent.futures import ThreadPoolExecutor

from facts import SHARED, labels
from line_model import KEYS, TEXT, Model, layout
from terminals import Tmux, Unsettled, command_for, luit_problem, stop


def shown(term, prompt):
    """The rows from the prompt's first one down, and the cursor's place
    from there; None while the prompt is not on the screen."""
    rows = term.rows()
    while rows and rows[-1].rstrip() == "":
        rows.pop()
    start = next((i for i in range(len(rows) - 1, -1, -1)
                  if rows[i].startswith(prompt[:3])), None)
    if start is None:
        return None
    row, column = term.cursor()
    got = [r.rstrip(" ") for r in rows[start:]]
    while len(got) <= row - start:
        got.append("")
    return got, (row - start, column)


def judged(term, n, console, prompt, model, above, typed):
    """What is wrong, once the program has settled, with the lines tmux
    shows (`above`, then the prompt's) and the screen from the prompt down,
    against the model; [] where nothing."""
    want = layout(prompt, model.line, model.cursor, term.columns)
    whole = above + ["".join([prompt] + model.line).replace(" ", "")]
    term.settle()
    if term.lines() != whole:
        return ["%d (width %d, %s): after %s, the lines above the prompt's or "
                "its own are not as they were: %r, want %r"
                % (n, term.columns, console, " ".join(typed),
                   term.lines()[-3:], whole[-3:])]
    if shown(term, prompt) != want:
        return ["%d (width %d, %s): after %s, the screen shows %r, the model "
                "%r" % (n, term.columns, console, " ".join(typed),
                        shown(term, prompt), want)]
    return []


def sequence(n, program, console, seed, resizes, rests=True):
    """One run: the failures it found, as lines."""
    rng = random.Random(seed * 100003 + n)
    columns = rng.randint(20, 80)
    wrap = console == "GBK"
    # A server of its own: one shared would be woken by the others' keys,
    # and never seen to rest.
    term = Tmux(command_for(program, console), columns, rows=50)
    columns = term.columns
    typed = []
    try:
        at_name = rng.random() < 0.5
        prompt = SHARED["choice"]
        term.settle()
        if shown(term, prompt) is None:
            return ["%d: the program never showed its prompt" % n]
        if at_name:
            term.keys("1", "Enter")
            prompt = labels("main")[0] + SHARED["colon"]
            term.settle()
            if shown(term, prompt) is None:
                return ["%d: no name prompt" % n]
        model = Model()
        # The lines above the prompt's, which no key nor change of width may
        # touch.
        above = term.lines()[:-1]
        split = False
        for _ in range(rng.randint(10, 40)):
            if resizes and rng.random() < 0.15:
                how = rng.choice(["window", "window"] +
                                 (["unsplit"] if split else ["split"]))
                if how == "split" and term.columns < 24:
                    how = "window"
                # The program's pane stays 12 columns wide or more beside
                # a pane split off.
                other = (int(term.tmux("display", "-p", "-t", term.session,
                                       "#{window_width}")) - term.columns - 1
                         if split else -1)
                columns = {"window": lambda: rng.randint(other + 13,
                                                         max(other + 13, 120)),
                           "split": lambda: rng.randint(4, term.columns - 13),
                           "unsplit": lambda: 0}[how]()
                if rests:
                    # What the program drew last reaches the screen first: a
                    # change of width that overtakes it is a race that no
                    # line editor wins, as the drawing was for the width
                    # before.
                    term.settle()
                    # The program stopped while tmux takes the change: the
                    # lines above the prompt's as tmux itself rewraps them,
                    # which the program must then leave as they are.
                    pid = term.program()
                    stop(pid)
                    term.change_width(how, columns)
                    above = term.lines()[:-1]
                    os.kill(pid, signal.SIGCONT)
                else:
                    # No rest: the keys after the change are typed while the
                    # program still awaits its answer. Yet what it drew last
                    # has reached the screen, for the reason above; and the
                    # change has reached the program's terminal: tmux passes
                    # one that follows another within 250 ms on only after
                    # those, while its own screen has the new width at once,
                    # so that until then no program can know it.
                    term.settle()
                    term.change_width(how, columns)
                split = how == "split" or (split and how == "window")
                typed.append("%s:%d" % (how, term.columns))
            elif rng.random() < 0.6:
                ch = rng.choice(TEXT)
                # After Alt and a key, luit now and then drops a character
                # beyond ASCII typed later: it reads the character from the
                # terminal and writes nothing to the program (strace shows
                # it). Such a character is no test of the program.
                if wrap and any(key.startswith("M-") for key in typed):
                    ch = rng.choice([c for c in TEXT if c.isascii()])
                term.keys(ch, literal=True)
                typed.append(ch)
                model.type(ch)
            else:
                key = rng.choice(list(KEYS))
                term.keys(key)
                typed.append(key)
                model.type(KEYS[key])
            if rests:
                wrong = judged(term, n, console, prompt, model, above, typed)
                if wrong:
                    return wrong
        # With no rests, judged once, at the end: the lines above as they
        # were before the first key, and the prompt and the line once.
        return [] if rests else judged(term, n, console + ", no rests", prompt,
                                       model, above, typed)
    except Unsettled as why:
        return ["%d (%s): after %s, %s" % (n, console, " ".join(typed), why)]
    finally:
        term.close()


def main():
    program, console = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    jobs = int(sys.argv[5]) if len(sys.argv) > 5 else 4
    resizes = "--no-resizes" not in sys.argv[6:]
    rests = "--no-rests" not in sys.argv[6:]
    only = [int(n) for a in sys.argv[6:] if a.startswith("--only=")
            for n in a[len("--only="):].split(",")]
    if not shutil.which("tmux"):
        print("skipped: no tmux: apt-get install tmux")
        return 77
    if console == "GBK" and not shutil.which("luit"):
        print("skipped: no luit: apt-get install x11-utils xfonts-encodings")
        return 77
    problem = console == "GBK" and luit_problem()
    if problem:
        # Said at once, not after every sequence has waited for a screen
        # that never comes.
        print("FAIL:", problem)
        return 1
    with ThreadPoolExecutor(jobs) as pool:
        found = list(pool.map(
            lambda n: sequence(n, os.path.abspath(program), console, seed,
                               resizes, rests), only or range(count)))
    failures = [line for lines in found for line in lines]
    for line in failures:
        print("FAIL", line)
    print("editor differential: %d passed, %d failed"
          % (len(only or range(count)) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
