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
       [--no-resizes] [--only=N,N...]
At each change of width the program is stopped while tmux takes it: the
lines above are then what tmux itself made of them. --only runs the
sequences numbered so alone.
Exits 77 (skipped) without tmux, or without luit for GBK.
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unicodedata
from concurrent.futures import ThreadPoolExecutor

from facts import SHARED, labels

# What is typed: text, and keys as tmux names them, with the model's name.
TEXT = list("abcxyz019 ,.-") + ["张", "三", "李", "，", "。", "·", "ā", "α"]
KEYS = {
    "Left": "left", "Right": "right", "Home": "home", "End": "end",
    "BSpace": "backspace", "DC": "delete", "C-a": "home", "C-e": "end",
    "C-b": "left", "C-f": "right", "C-k": "kill-end", "C-u": "kill-start",
    "C-w": "kill-space", "C-t": "transpose", "M-b": "word-left",
    "M-f": "word-right", "M-d": "kill-word", "M-BSpace": "kill-word-back",
    "C-y": "yank", "C-_": "undo", "C-Left": "word-left",
    "C-Right": "word-right",
}


def width(ch):
    if unicodedata.east_asian_width(ch) in "WF":
        return 2
    return 1


def is_word(ch):
    if ch.isascii():
        return ch.isalnum()
    return unicodedata.category(ch)[0] not in "PSZ"


class Model:
    """The line as readline's keys edit it."""

    def __init__(self):
        self.line = []
        self.cursor = 0
        self.ring = []
        self.undo = []
        self.last = None
        self.yank_from = 0

    def remember(self):
        self.undo.append((list(self.line), self.cursor))

    def kill(self, start, end):
        if start == end:
            return
        self.remember()
        text = self.line[start:end]
        if self.last == "kill" and self.ring:
            if start == self.cursor:
                self.ring[-1] = self.ring[-1] + text
            else:
                self.ring[-1] = text + self.ring[-1]
        else:
            self.ring.append(text)
        del self.line[start:end]
        self.cursor = start
        self.last = "kill"

    def word_end(self, at):
        while at < len(self.line) and not is_word(self.line[at]):
            at += 1
        while at < len(self.line) and is_word(self.line[at]):
            at += 1
        return at

    def word_start(self, at):
        while at > 0 and not is_word(self.line[at - 1]):
            at -= 1
        while at > 0 and is_word(self.line[at - 1]):
            at -= 1
        return at

    def type(self, key):
        last, self.last = self.last, None
        line, at = self.line, self.cursor
        if len(key) == 1:
            if last != "insert":
                self.remember()
            line.insert(at, key)
            self.cursor += 1
            self.last = "insert"
        elif key == "left":
            self.cursor = max(0, at - 1)
        elif key == "right":
            self.cursor = min(len(line), at + 1)
        elif key == "home":
            self.cursor = 0
        elif key == "end":
            self.cursor = len(line)
        elif key == "word-left":
            self.cursor = self.word_start(at)
        elif key == "word-right":
            self.cursor = self.word_end(at)
        elif key == "backspace":
            if at > 0:
                self.remember()
                del line[at - 1]
                self.cursor -= 1
        elif key == "delete":
            if at < len(line):
                self.remember()
                del line[at]
        elif key.startswith("kill"):
            start, end = at, at
            if key == "kill-end":
                end = len(line)
            elif key == "kill-start":
                start = 0
            elif key == "kill-word":
                end = self.word_end(at)
            elif key == "kill-word-back":
                start = self.word_start(at)
            else:  # back to a space
                while start > 0 and line[start - 1] == " ":
                    start -= 1
                while start > 0 and line[start - 1] != " ":
                    start -= 1
            if last == "kill":
                self.last = "kill"
            self.kill(start, end)
        elif key == "yank":
            if self.ring:
                self.remember()
                self.yank_from = at
                line[at:at] = self.ring[-1]
                self.cursor += len(self.ring[-1])
                self.last = "yank"
        elif key == "transpose":
            if at > 0 and len(line) > 1:
                second = at - 1 if at == len(line) else at
                self.remember()
                line[second - 1], line[second] = line[second], line[second - 1]
                self.cursor = second + 1
        elif key == "undo":
            if self.undo:
                self.line, self.cursor = self.undo.pop()


def layout(prompt, line, cursor, columns):
    """The rows that `prompt` and `line` take on a screen `columns` wide, and
    the cursor's (row, column) as it stands on line[cursor]."""
    rows, row, column, place = [""], 0, 0, None
    text = list(prompt) + line
    for i, ch in enumerate(text):
        w = width(ch)
        if column + w > columns:
            rows.append("")
            row, column = row + 1, 0
        if i == len(prompt) + cursor:
            place = (row, column)
        rows[row] += ch
        column += w
        if column == columns:
            rows.append("")
            row, column = row + 1, 0
    if place is None:
        place = (row, column)
    rows = [r.rstrip(" ") for r in rows]
    while len(rows) > 1 and rows[-1] == "" and place[0] < len(rows) - 1:
        rows.pop()
    return rows, place


def stopped(pid):
    with open("/proc/%d/stat" % pid) as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "T"


class Terminal:
    def __init__(self, socket, session, command, columns):
        self.socket, self.session, self.columns = socket, session, columns
        self.tmux("new-session", "-d", "-s", session, "-x", str(columns),
                  "-y", "50", command)

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-S", self.socket, "-u", "-f", "/dev/null"]
                              + list(arguments), capture_output=True,
                              text=True).stdout

    def keys(self, *keys, literal=False):
        self.tmux("send-keys", "-t", self.session, *(["-l"] if literal else []),
                  *keys)

    def program(self):
        """The program's own process, below the pane's shell (and luit)."""
        pid = int(self.tmux("display", "-p", "-t", self.session,
                            "#{pane_pid}"))
        while True:
            with open("/proc/%d/comm" % pid) as comm:
                if comm.read().strip().startswith("addrbook"):
                    return pid
            children = subprocess.run(["pgrep", "-P", str(pid)],
                                      capture_output=True,
                                      text=True).stdout.split()
            if not children:
                return pid
            pid = int(children[0])

    def width(self):
        return int(self.tmux("display", "-p", "-t", self.session,
                             "#{pane_width}"))

    def resize(self, how, columns):
        """Changes the program's width: the window's, or a pane split off
        beside it (-l columns), or that pane killed again."""
        if how == "window":
            self.tmux("resize-window", "-t", self.session, "-x", str(columns))
        elif how == "split":
            self.tmux("split-window", "-d", "-h", "-l", str(columns), "-t",
                      self.session, "sleep 600")
        else:
            self.tmux("kill-pane", "-a", "-t", self.session)
        self.columns = self.width()

    def lines(self):
        """The lines shown and scrolled off, each wrapped row joined to the
        one before: what tmux rewraps at a change of width."""
        lines = self.tmux("capture-pane", "-t", self.session, "-p", "-J", "-S",
                          "-").split("\n")
        # Where a wide character did not fit a row's last column, tmux joins
        # the rows with a space in that column: spaces are left out.
        lines = [line.replace(" ", "") for line in lines]
        while lines and lines[-1] == "":
            lines.pop()
        return lines

    def rows(self):
        return self.tmux("capture-pane", "-t", self.session, "-p").split("\n")

    def cursor(self):
        x, y = self.tmux("display", "-p", "-t", self.session,
                         "#{cursor_x} #{cursor_y}").split()
        return int(y), int(x)

    def close(self):
        self.tmux("kill-session", "-t", self.session)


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


def eventually(check, seconds=3.0):
    end = time.time() + seconds
    while True:
        if check():
            return True
        if time.time() > end:
            return False
        time.sleep(0.02)


def sequence(n, program, console, seed, socket, resizes):
    """One run: the failures it found, as lines."""
    rng = random.Random(seed * 100003 + n)
    columns = rng.randint(20, 80)
    wrap = "luit -encoding GBK " if console == "GBK" else ""
    # tmux goes on with a process of its pane that stops: the program runs
    # below a shell that waits for it.
    term = Terminal(socket, "s%d" % n,
                    'sh -c "env LANG=C.UTF-8 %s%s; true"' % (wrap, program),
                    columns)
    columns = term.columns
    try:
        at_name = rng.random() < 0.5
        prompt = SHARED["choice"]
        if not eventually(lambda: shown(term, prompt) is not None, 10):
            return ["%d: the program never showed its prompt" % n]
        if at_name:
            term.keys("1", "Enter")
            prompt = labels("main")[0] + SHARED["colon"]
            if not eventually(lambda: shown(term, prompt) is not None):
                return ["%d: no name prompt" % n]
        model = Model()
        typed = []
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
                # What the program drew last reaches the screen first: a
                # change of width that overtakes it is a race that no line
                # editor wins, as the drawing was for the width before.
                time.sleep(0.3)
                # The program stopped while tmux takes the change: the lines
                # above the prompt's as tmux itself rewraps them, which the
                # program must then leave as they are.
                pid = term.program()
                os.kill(pid, signal.SIGSTOP)
                while not stopped(pid):
                    time.sleep(0.01)
                term.resize(how, columns)
                time.sleep(0.1)
                above = term.lines()[:-1]
                os.kill(pid, signal.SIGCONT)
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
            want = layout(prompt, model.line, model.cursor, term.columns)
            whole = above + ["".join([prompt] + model.line).replace(" ", "")]
            if not eventually(lambda: shown(term, prompt) == want and
                              term.lines() == whole, 2):
                if term.lines() != whole:
                    return ["%d (width %d, %s): after %s, the lines above the "
                            "prompt's or its own are not as they were: %r, "
                            "want %r" % (n, columns, console, " ".join(typed),
                                         term.lines()[-3:], whole[-3:])]
                return ["%d (width %d, %s): after %s, the screen shows %r, "
                        "the model %r" % (n, term.columns, console,
                                          " ".join(typed), shown(term, prompt),
                                          want)]
        return []
    finally:
        term.close()


def main():
    program, console = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    jobs = int(sys.argv[5]) if len(sys.argv) > 5 else 4
    resizes = "--no-resizes" not in sys.argv[6:]
    only = [int(n) for a in sys.argv[6:] if a.startswith("--only=")
            for n in a[len("--only="):].split(",")]
    if not shutil.which("tmux"):
        print("skipped: no tmux")
        return 77
    if console == "GBK" and not shutil.which("luit"):
        print("skipped: no luit (Debian's x11-utils)")
        return 77
    if console == "GBK":
        # Without its encodings luit crashes on GBK: said at once, not after
        # every sequence has waited for a screen that never comes.
        # It needs a terminal: script(1) gives it one.
        try:
            tried = subprocess.run(
                ["script", "-qec", "luit -encoding GBK printf ok", "/dev/null"],
                stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        except subprocess.TimeoutExpired:
            print("FAIL: luit -encoding GBK hangs")
            return 1
        if tried.returncode > 128:
            print("FAIL: luit crashed (signal %d): install xfonts-encodings"
                  % (tried.returncode - 128))
            return 1
    folder = tempfile.mkdtemp()
    socket = os.path.join(folder, "tmux")
    try:
        with ThreadPoolExecutor(jobs) as pool:
            found = list(pool.map(
                lambda n: sequence(n, os.path.abspath(program), console, seed,
                                   socket, resizes), only or range(count)))
    finally:
        subprocess.run(["tmux", "-S", socket, "kill-server"], capture_output=True)
        shutil.rmtree(folder, ignore_errors=True)
    failures = [line for lines in found for line in lines]
    for line in failures:
        print("FAIL", line)
    print("editor differential: %d passed, %d failed"
          % (len(only or range(count)) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
