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

A GBK program runs through luit. pyte 0.8 is unlike xterm in two places,
which an adapter here mends: after narrowing it leaves its cursor past the
new right edge, and it cuts a wide character that does not fit a row's last
cell in half instead of wrapping it.

Usage: resize_test.py PROGRAM GBK|UTF-8 TERMINAL [CASE...]
       resize_test.py PROGRAM GBK|UTF-8 TERMINAL --random [COUNT [SEED [JOBS]]]
With --random, COUNT sequences of random keys and changes of width (12 to
120 columns), each checked after every step as the cases are.
TERMINAL is tmux, pyte or xterm.js. Exits 77 (skipped) without what the
terminal needs: tmux, pyte, or node and tests/xterm/node_modules (npm
install --prefix tests/xterm); and, for GBK, luit.
"""
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from editor_differential import layout, stopped, width
from facts import SHARED, labels
import on_a_pty

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = 100
QUIET = 0.4  # seconds without output after which the program has drawn


def listing(words, columns):
    """Tab's listing of `words` at `columns`: two spaces between."""
    rows, column = [""], 0
    for word in words:
        w = sum(width(ch) for ch in word)
        if column > 0 and column + 2 + w > columns:
            rows.append("")
            column = 0
        elif column > 0:
            rows[-1] += "  "
            column += 2
        rows[-1] += word
        column += w
    return rows


def program_below(pid):
    """The program's own process at or below `pid`: luit's child, or the
    one started."""
    while True:
        with open("/proc/%d/comm" % pid) as comm:
            if comm.read().strip().startswith("addrbook"):
                return pid
        children = subprocess.run(["pgrep", "-P", str(pid)],
                                  capture_output=True, text=True).stdout.split()
        if not children:
            return pid
        pid = int(children[0])


# What tells the program the terminal cuts its rows: xterm's version, and
# the multiplexers' marks that say it is not xterm after all. The program
# gets them only from the terminal it runs on here, never from the one the
# tests were started in.
NAMING = ("XTERM_VERSION", "TMUX", "STY")


def command_for(program, console):
    """The program as a terminal of this script's runs it: in a UTF-8
    locale, a GBK build through luit."""
    wrap = ["luit", "-encoding", "GBK"] if console == "GBK" else []
    return ["env", "LANG=C.UTF-8"] + wrap + [program]


class Pty:
    """The program on a terminal of this script's own, whose screen an
    emulator in the subclass keeps: feed() takes the program's output,
    answers go back as typed. `named` is added to the program's environment,
    as the terminal would."""

    def __init__(self, command, columns, named=None):
        self.columns = columns
        env = {name: value for name, value in os.environ.items()
               if name not in NAMING}
        env.update(TERM="xterm", **(named or {}))
        self.process, self.master = on_a_pty.start(command, ROWS, columns, env)
        self.last = time.time()
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.feed(data)
                self.last = time.time()

    def type(self, data):
        os.write(self.master, data)

    def program(self):
        return program_below(self.process.pid)

    def resize(self, columns, reference):
        self.emulate_resize(columns)
        self.columns = columns
        reference.append(self.snapshot())
        on_a_pty.set_size(self.master, ROWS, columns)

    def settle(self):
        since = time.time()
        while time.time() - max(self.last, since) < QUIET:
            time.sleep(0.05)

    def close(self):
        self.process.kill()
        self.process.wait()
        os.close(self.master)


class Pyte(Pty):
    def __init__(self, command, columns, named=None):
        import pyte

        class Screen(pyte.Screen):
            def draw(self, data):
                for char in data:
                    if (pyte.screens.wcwidth(char) == 2
                            and self.cursor.x == self.columns - 1
                            and pyte.modes.DECAWM in self.mode):
                        self.carriage_return()
                        self.linefeed()
                    super().draw(char)

            def report_device_status(self, mode):
                self.cursor.x = min(self.cursor.x, self.columns - 1)
                super().report_device_status(mode)

        self.screen = Screen(columns, ROWS)
        self.screen.write_process_input = (
            lambda text: os.write(self.master, text.encode()))
        self.stream = pyte.ByteStream(self.screen)
        super().__init__(command, columns, named)

    def feed(self, data):
        self.stream.feed(data)

    def emulate_resize(self, columns):
        with self.lock:
            self.screen.resize(ROWS, columns)
            self.screen.cursor.x = min(self.screen.cursor.x, columns - 1)

    def snapshot(self):
        with self.lock:
            rows = []
            for y in range(ROWS):
                line = self.screen.buffer[y]
                rows.append("".join(line[x].data for x in range(self.columns))
                            .rstrip())
            return rows, (self.screen.cursor.y,
                          min(self.screen.cursor.x, self.columns - 1))


class XtermJs(Pty):
    def __init__(self, command, columns):
        self.node = subprocess.Popen(
            ["node", os.path.join(HERE, "xterm_headless.js"), str(columns),
             str(ROWS)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            env=dict(os.environ,
                     NODE_PATH=os.path.join(HERE, "xterm", "node_modules")))
        self.sent = 0
        self.replies = {}
        self.arrived = threading.Condition()
        threading.Thread(target=self.listen, daemon=True).start()
        super().__init__(command, columns)

    def listen(self):
        for line in self.node.stdout:
            said = json.loads(line)
            if "answer" in said:
                os.write(self.master, base64.b64decode(said["answer"]))
            else:
                with self.arrived:
                    self.replies[said["done"]] = said
                    self.arrived.notify_all()

    def command(self, **what):
        self.sent += 1
        n = self.sent
        try:
            self.node.stdin.write((json.dumps(what) + "\n").encode())
            self.node.stdin.flush()
        except (BrokenPipeError, ValueError):
            return {}  # closed, the program's last output on its way
        with self.arrived:
            self.arrived.wait_for(lambda: n in self.replies, 10)
            return self.replies.pop(n, {})

    def feed(self, data):
        self.command(write=base64.b64encode(data).decode())

    def emulate_resize(self, columns):
        with self.lock:
            self.command(resize=[columns, ROWS])

    def snapshot(self):
        with self.lock:
            dump = self.command(dump=True)
        rows = [row["text"].rstrip() for row in dump["rows"]]
        return rows, tuple(dump["cursor"])

    def close(self):
        super().close()
        self.node.kill()


class Tmux:
    def __init__(self, command, columns):
        self.folder = tempfile.mkdtemp()
        self.socket = os.path.join(self.folder, "tmux")
        self.columns = columns
        # tmux goes on with a process of its pane that stops: the program
        # runs below a shell that waits for it, whose stop tmux would see.
        self.tmux("new-session", "-d", "-s", "t", "-x", str(columns), "-y",
                  str(ROWS), "sh -c \"%s; true\""
                  % " ".join("'%s'" % part for part in command))
        self.pane = self.tmux("display", "-p", "-t", "t", "#{pane_id}").strip()

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-S", self.socket, "-u", "-f",
                               "/dev/null"] + list(arguments),
                              capture_output=True, text=True).stdout

    def type(self, data):
        self.tmux("send-keys", "-t", self.pane, "-H",
                  *("%02x" % byte for byte in data))

    def program(self):
        return program_below(
            int(self.tmux("display", "-p", "-t", self.pane, "#{pane_pid}")))

    def width(self):
        return int(self.tmux("display", "-p", "-t", self.pane,
                             "#{pane_width}"))

    def resize(self, columns, reference):
        self.tmux("resize-window", "-t", "t", "-x", str(columns))
        self.columns = self.width()
        reference.append(self.snapshot())

    def split(self, columns, reference):
        self.tmux("split-window", "-d", "-h", "-l", str(columns), "-t",
                  self.pane, "sleep 600")
        self.columns = self.width()
        reference.append(self.snapshot())

    def unsplit(self, reference):
        self.tmux("kill-pane", "-a", "-t", self.pane)
        self.columns = self.width()
        reference.append(self.snapshot())

    def snapshot(self):
        rows = self.tmux("capture-pane", "-p", "-t", self.pane).split("\n")
        rows = [row.rstrip() for row in rows[:ROWS]]
        rows += [""] * (ROWS - len(rows))
        x, y = self.tmux("display", "-p", "-t", self.pane,
                         "#{cursor_x} #{cursor_y}").split()
        return rows, (int(y), int(x))

    def settle(self):
        shown, since = None, time.time()
        while time.time() - since < QUIET:
            now = self.snapshot()
            if now != shown:
                shown, since = now, time.time()
            time.sleep(0.05)

    def close(self):
        self.tmux("kill-server")
        shutil.rmtree(self.folder, ignore_errors=True)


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
    "tab-after-two": dict(
        columns=80, prompt=FIND, setup=contact("2") + "\x0c2\r",
        steps=[("resize", 114), ("resize", 12), ("type", "\t\t")],
        line="2"),
    "tie-narrowed": dict(
        columns=40, prompt=NAME, setup="1\r",
        steps=[("type", "x" * 38), ("settle", 39, 40), ("resize", 20)],
        line="x" * 38),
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
    terminal = {"tmux": Tmux, "pyte": Pyte, "xterm.js": XtermJs}[kind](
        command, case["columns"])
    try:
        time.sleep(0.5)
        terminal.settle()
        for key in case["setup"]:
            terminal.type(key.encode())
            if key == "\r":
                time.sleep(0.05)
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
            os.kill(pid, signal.SIGSTOP)
            while not stopped(pid):
                time.sleep(0.01)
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
    finally:
        terminal.close()


def judge(case, reference, shown, columns):
    """What is wrong with the screen `shown`, given the rows the terminal
    left at the last change of width (`reference`); None where nothing."""
    prompt, line = case["prompt"], case["line"]
    rows, cursor = shown
    before, _ = reference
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


def available(kind, console):
    if console == "GBK" and not shutil.which("luit"):
        return "no luit (Debian's x11-utils)"
    if kind == "tmux" and not shutil.which("tmux"):
        return "no tmux"
    if kind == "pyte":
        try:
            import pyte  # noqa: F401
        except ImportError:
            return "no pyte (Debian's python3-pyte, for /usr/bin/python3)"
    if kind == "xterm.js":
        if not shutil.which("node"):
            return "no node"
        if not os.path.isdir(os.path.join(HERE, "xterm", "node_modules",
                                          "@xterm", "headless")):
            return "no @xterm/headless: npm install --prefix tests/xterm"
    return None


# Random keys and changes of width, as editor_differential.py types them on
# tmux, here on any of the terminals: text, moves and removals, and changes
# of width from 12 to 120 columns, each held to the rows the terminal left.
TEXT = list("abcxyz019 ,.-") + ["张", "三", "李", "，", "。", "·", "ā", "α"]
KEYS = {"\x1b[D": "left", "\x1b[C": "right", "\x01": "home", "\x05": "end",
        "\x7f": "backspace", "\x1b[3~": "delete"}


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
        time.sleep(0.5)
        terminal.settle()
        prompt = CHOICE
        if rng.random() < 0.5:
            terminal.type(b"1\r")
            prompt = NAME
        terminal.settle()
        reference = terminal.snapshot()
        line, cursor, done = [], 0, []
        for _ in range(rng.randint(10, 30)):
            roll = rng.random()
            if roll < 0.15:
                width = rng.randint(12, 120)
                pid = terminal.program()
                os.kill(pid, signal.SIGSTOP)
                while not stopped(pid):
                    time.sleep(0.01)
                references = []
                terminal.resize(width, references)
                reference = references[-1]
                os.kill(pid, signal.SIGCONT)
                done.append("resize:%d" % width)
            elif roll < 0.75:
                ch = rng.choice(TEXT)
                terminal.type(ch.encode())
                line.insert(cursor, ch)
                cursor += 1
                done.append(ch)
            else:
                key = rng.choice(list(KEYS))
                terminal.type(key.encode())
                what = KEYS[key]
                if what == "left":
                    cursor = max(0, cursor - 1)
                elif what == "right":
                    cursor = min(len(line), cursor + 1)
                elif what == "home":
                    cursor = 0
                elif what == "end":
                    cursor = len(line)
                elif what == "backspace" and cursor > 0:
                    del line[cursor - 1]
                    cursor -= 1
                elif what == "delete" and cursor < len(line):
                    del line[cursor]
                done.append(what)
            terminal.settle()
            rows, shown_cursor = terminal.snapshot()
            start = reference_start(reference[0], prompt)
            if start is None:
                return "%d: no prompt left on the screen" % n
            drawn, place = layout(prompt, line, cursor, terminal.columns)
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
    missing = available(kind, console)
    if missing:
        print("skipped:", missing)
        return 77
    if names[0] == "--random":
        count, seed, jobs = (int(n) for n in (names[1:] + ["20", "1", "4"])[:3])
        return random_run(os.path.abspath(program), console, kind, count, seed,
                          jobs)
    failures = 0
    for name in names:
        case = CASES[name]
        if case.get("tmux") and kind != "tmux":
            continue
        wrong = run(case, os.path.abspath(program), console, kind)
        print("%s %s: %s" % ("FAIL" if wrong else "ok", name, wrong or ""))
        failures += wrong is not None
    ran = sum(1 for n in names if kind == "tmux" or not CASES[n].get("tmux"))
    print("resize %s: %d passed, %d failed" % (kind, ran - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
