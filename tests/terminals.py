"""What the terminal tests share: the program started on a terminal of the
test's own, and the wait they all make before they type and before they
judge a screen (settle(), in settling.py).

The terminals: pyte (Debian's python3-pyte) and xterm.js (@xterm/headless,
through tests/xterm_headless.js) emulated here on a pty of the test's own,
and tmux. A GBK program runs through luit.

As a command, for the shell tests:
  terminals.py waiting PID [SECONDS [COLUMNS]]
      waits so for the program at or below process PID (a pane's, say), its
      terminal COLUMNS wide where given
  terminals.py luit                   says whether luit can run a GBK program
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import on_a_pty

# The tests take these from here too, with the terminals.
from settling import (BOUND, HERE, ROWS, Unsettled, columns_of,  # noqa: F401
                      program_below, readable, settle, stop)


def command_for(program, console):
    """The program as a terminal of these tests runs it: in a UTF-8 locale,
    a GBK build through luit, started once luit is ready (after_luit.sh)."""
    wrap = (["luit", "-encoding", "GBK", os.path.join(HERE, "after_luit.sh")]
            if console == "GBK" else [])
    return ["env", "LANG=C.UTF-8"] + wrap + [program]


def luit_problem():
    """Why luit cannot run a GBK program here, or None. It needs a terminal:
    script(1) gives it one."""
    if not shutil.which("luit"):
        return "no luit: apt-get install x11-utils xfonts-encodings"
    try:
        tried = subprocess.run(
            ["script", "-qec", "luit -encoding GBK printf ok", "/dev/null"],
            stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        return "luit -encoding GBK hangs"
    if tried.returncode > 128 or b"egmentation" in tried.stdout + tried.stderr:
        return "luit crashed: apt-get install xfonts-encodings"
    if tried.returncode != 0 or b"ok" not in tried.stdout:
        return "luit -encoding GBK cannot start (exit status %d)" % tried.returncode
    return None


def missing(kind, console):
    """What a test on `kind` lacks to run, as the skip says it; None where
    nothing. A luit that is there but cannot run is no skip: the caller fails
    on luit_problem()."""
    if console == "GBK" and not shutil.which("luit"):
        return "no luit: apt-get install x11-utils xfonts-encodings"
    if kind == "tmux" and not shutil.which("tmux"):
        return "no tmux: apt-get install tmux"
    if kind == "pyte":
        try:
            import pyte  # noqa: F401
        except ImportError:
            return "no pyte for /usr/bin/python3: apt-get install python3-pyte"
    if kind == "xterm.js":
        if not shutil.which("node"):
            return "no node: apt-get install nodejs npm"
        if not os.path.isdir(os.path.join(HERE, "xterm", "node_modules",
                                          "@xterm", "headless")):
            return "no @xterm/headless: npm ci --prefix tests/xterm"
    return None


# What tells the program the terminal cuts its rows: xterm's version, and
# the multiplexers' marks that say it is not xterm after all. The program
# gets them only from the terminal it runs on here, never from the one the
# tests were started in.
NAMING = ("XTERM_VERSION", "TMUX", "STY")


def write_all(fd, data):
    """All of `data` to `fd`, which may not block."""
    import select
    end = time.time() + BOUND
    while data:
        try:
            data = data[os.write(fd, data):]
        except BlockingIOError:
            if time.time() > end:
                raise Unsettled("the program took none of the keys typed")
            select.select([], [fd], [], 0.1)


class Pty:
    """The program on a terminal of this script's own, whose screen an
    emulator in the subclass keeps: feed() takes the program's output,
    answers go back as typed. `named` is added to the program's environment,
    as the terminal would."""

    def __init__(self, command, columns, named=None):
        self.columns = columns
        env = {name: value for name, value in os.environ.items()
               if name not in NAMING}
        env["TERM"] = "xterm"
        env.update(named or {})
        self.process, self.master = on_a_pty.start(command, ROWS, columns, env)
        self.closing = False
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        # Read under the lock, so that drained() sees either the bytes still
        # waiting on the pty or the emulator having taken them; never
        # blocking there, and done once the terminal closes, before its
        # descriptor goes (whose number a later terminal's may take).
        import select
        os.set_blocking(self.master, False)
        while not self.closing:
            try:
                if not select.select([self.master], [], [], 0.1)[0]:
                    continue
                with self.lock:
                    data = os.read(self.master, 65536)
                    if data:
                        self.feed(data)
            except BlockingIOError:
                continue
            except OSError:
                return
            if not data:
                return

    def drained(self):
        with self.lock:
            return not readable(self.master)

    def type(self, data):
        write_all(self.master, data)

    def program(self):
        return program_below(self.process.pid)

    def resize(self, columns, reference):
        self.emulate_resize(columns)
        self.columns = columns
        reference.append(self.snapshot())
        on_a_pty.set_size(self.master, ROWS, columns)

    def settle(self, seconds=BOUND):
        settle(self.process.pid, columns=self.columns, drained=self.drained,
               seconds=seconds)

    def close(self):
        self.process.kill()
        self.process.wait()
        self.closing = True
        self.reader.join(BOUND)
        os.close(self.master)


class Pyte(Pty):
    """pyte 0.8, mended where it is unlike xterm: after narrowing it leaves
    its cursor past the new right edge, and it cuts a wide character that
    does not fit a row's last cell in half instead of wrapping it."""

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
            lambda text: write_all(self.master, text.encode()))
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
    """xterm.js without a screen. Its answers come out before it says a
    write is done, so they are on the pty once feed() returns."""

    def __init__(self, command, columns, named=None):
        self.node = subprocess.Popen(
            ["node", os.path.join(HERE, "xterm_headless.js"), str(columns),
             str(ROWS)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            env=dict(os.environ,
                     NODE_PATH=os.path.join(HERE, "xterm", "node_modules")))
        self.sent = 0
        self.replies = {}
        self.arrived = threading.Condition()
        threading.Thread(target=self.listen, daemon=True).start()
        super().__init__(command, columns, named)

    def listen(self):
        for line in self.node.stdout:
            said = json.loads(line)
            if "answer" in said:
                write_all(self.master, base64.b64decode(said["answer"]))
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
            if not self.arrived.wait_for(lambda: n in self.replies, BOUND):
                raise Unsettled("xterm.js never carried out %r" % list(what))
            return self.replies.pop(n)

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
        self.node.wait()


class Tmux:
    """The program in a tmux session of its own, on a server of its own or
    on one shared (`socket`). tmux goes on with a process of its pane that
    stops: the program runs below a shell that waits for it."""

    def __init__(self, command, columns, rows=ROWS, socket=None, session="t"):
        self.folder = None
        if socket is None:
            self.folder = tempfile.mkdtemp()
            socket = os.path.join(self.folder, "tmux")
        self.socket, self.session, self.columns = socket, session, columns
        self.tmux("new-session", "-d", "-s", session, "-x", str(columns), "-y",
                  str(rows), "sh -c \"%s; true\""
                  % " ".join("'%s'" % part for part in command))
        self.pane = self.tmux("display", "-p", "-t", session, "#{pane_id}").strip()
        self.server = int(self.tmux("display", "-p", "-t", self.pane, "#{pid}"))
        self.top = int(self.tmux("display", "-p", "-t", self.pane, "#{pane_pid}"))
        self.tty = self.tmux("display", "-p", "-t", self.pane, "#{pane_tty}").strip()
        self.columns = self.width()

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-S", self.socket, "-u", "-f",
                               "/dev/null"] + list(arguments),
                              capture_output=True, text=True).stdout

    def type(self, data):
        self.tmux("send-keys", "-t", self.pane, "-H",
                  *("%02x" % byte for byte in data))

    def keys(self, *keys, literal=False):
        """Keys as send-keys names them, or text with `literal`."""
        self.tmux("send-keys", "-t", self.pane, *(["-l"] if literal else []),
                  *keys)

    def program(self):
        return program_below(self.top)

    def width(self):
        return int(self.tmux("display", "-p", "-t", self.pane, "#{pane_width}"))

    def change_width(self, how, columns=0):
        """Changes the program's width: the window resized ("window"), a
        pane split off beside it ("split", -l columns), or that pane killed
        again ("unsplit"); then waits until the pane's terminal has it."""
        if how == "window":
            self.tmux("resize-window", "-t", self.session, "-x", str(columns))
        elif how == "split":
            self.tmux("split-window", "-d", "-h", "-l", str(columns), "-t",
                      self.pane, "sleep 600")
        else:
            self.tmux("kill-pane", "-a", "-t", self.pane)
        self.columns = self.width()
        end = time.time() + BOUND
        while columns_of(self.top) != self.columns:
            if time.time() > end:
                raise Unsettled("tmux never gave its pane %d columns" % self.columns)
            time.sleep(0.005)

    def resize(self, columns, reference):
        self.change_width("window", columns)
        reference.append(self.snapshot())

    def split(self, columns, reference):
        self.change_width("split", columns)
        reference.append(self.snapshot())

    def unsplit(self, reference):
        self.change_width("unsplit")
        reference.append(self.snapshot())

    def rows(self):
        return self.tmux("capture-pane", "-p", "-t", self.pane).split("\n")

    def lines(self):
        """The lines shown and scrolled off, each wrapped row joined to the
        one before: what tmux rewraps at a change of width. Where a wide
        character did not fit a row's last column, tmux joins the rows with
        a space in that column: spaces are left out."""
        lines = self.tmux("capture-pane", "-t", self.pane, "-p", "-J", "-S",
                          "-").split("\n")
        lines = [line.replace(" ", "") for line in lines]
        while lines and lines[-1] == "":
            lines.pop()
        return lines

    def cursor(self):
        x, y = self.tmux("display", "-p", "-t", self.pane,
                         "#{cursor_x} #{cursor_y}").split()
        return int(y), int(x)

    def snapshot(self):
        rows = [row.rstrip() for row in self.rows()[:ROWS]]
        rows += [""] * (ROWS - len(rows))
        return rows, self.cursor()

    def settle(self, seconds=BOUND):
        settle(self.top, others=[self.server], columns=self.columns,
               seconds=seconds, pane=self.tty)

    def close(self):
        if self.folder:
            self.tmux("kill-server")
            shutil.rmtree(self.folder, ignore_errors=True)
        else:
            self.tmux("kill-session", "-t", self.session)


def main():
    if sys.argv[1:2] == ["waiting"]:
        seconds = float(sys.argv[3]) if len(sys.argv) > 3 else BOUND
        columns = int(sys.argv[4]) if len(sys.argv) > 4 else None
        try:
            settle(int(sys.argv[2]), columns=columns, seconds=seconds)
        except Unsettled as why:
            print(why)
            return 1
        return 0
    if sys.argv[1:2] == ["luit"]:
        problem = luit_problem()
        if problem:
            print(problem)
            return 1
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
