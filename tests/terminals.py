"""What the terminal tests share: the program started on a terminal of the
test's own, and the one wait they all make before they type and before they
judge a screen.

The terminals: pyte (Debian's python3-pyte) and xterm.js (@xterm/headless,
through tests/xterm_headless.js) emulated here on a pty of the test's own,
and tmux. A GBK program runs through luit.

The wait (settle()) ends once the program waits for a key with no deadline,
and nothing is on its way: the program, luit and tmux all asleep, none with
a signal pending, none of them woken between two looks, the program's
terminal as wide as the test made it, and everything the program wrote taken
by the emulator. It has a bound, and says what it waited for when that
passes. Waiting for a quiet spell instead cannot tell a slow program from
one that is done.

As a command, for the shell tests:
  terminals.py waiting PID [SECONDS [COLUMNS]]
      waits so for the program at or below process PID (a pane's, say), its
      terminal COLUMNS wide where given
  terminals.py luit                   says whether luit can run a GBK program
"""
import base64
import fcntl
import json
import os
import platform
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

import on_a_pty

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = 100
BOUND = 30  # seconds that a wait for the program may take on a loaded machine


class Unsettled(Exception):
    """The program never came to wait for a key within the bound."""


# The calls a process waits in for input, by machine: each call's number and
# the argument that holds its deadline (None: it has none), with the value
# that means no deadline.
WAITS = {
    "x86_64": {0: None, 7: (2, 0xFFFFFFFF), 23: (4, 0), 270: (4, 0),
               271: (2, 0)},
    "aarch64": {63: None, 72: (4, 0), 73: (2, 0)},
}.get(platform.machine(), {})


def name_of(pid):
    """The command name of process `pid`; None where it is gone."""
    try:
        with open("/proc/%d/comm" % pid) as comm:
            return comm.read().strip()
    except OSError:
        return None


def state_of(pid):
    """The state letter of process `pid` (S, R, T, Z...); None where it is
    gone."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def is_program(pid):
    return (name_of(pid) or "").startswith("addrbook")


def chain_below(pid):
    """The processes from `pid` down to the program's own: luit's child, or
    the one started; the last is the program where it has started."""
    chain = [pid]
    while True:
        if name_of(pid) is None or is_program(pid):
            return chain
        children = subprocess.run(["pgrep", "-P", str(pid)],
                                  capture_output=True, text=True).stdout.split()
        if not children:
            return chain
        pid = int(children[0])
        chain.append(pid)


def program_below(pid):
    return chain_below(pid)[-1]


def stopped(pid):
    return state_of(pid) == "T"


def stop(pid):
    """Stops `pid` (SIGSTOP) and waits until it has."""
    os.kill(pid, signal.SIGSTOP)
    end = time.time() + BOUND
    while not stopped(pid):
        if time.time() > end:
            raise Unsettled("process %d never stopped" % pid)
        time.sleep(0.005)


def activity(pid, waits):
    """What `pid` is doing, as a value that changes whenever it runs: each
    thread's state and count of switches, its pending signals and, where
    `waits`, the call it sleeps in; None where it is gone."""
    try:
        seen = []
        for task in sorted(os.listdir("/proc/%d/task" % pid)):
            base = "/proc/%d/task/%s/" % (pid, task)
            with open(base + "stat") as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
            with open(base + "status") as status:
                fields = dict(line.split(":", 1) for line in status
                              if ":" in line)
            seen.append((state, fields["voluntary_ctxt_switches"].strip(),
                         fields["nonvoluntary_ctxt_switches"].strip(),
                         fields["SigPnd"].strip(), fields["ShdPnd"].strip()))
        call = None
        if waits:
            with open("/proc/%d/syscall" % pid) as syscall:
                call = syscall.read().split()[:7]
        return tuple(seen), call
    except (OSError, KeyError, ValueError):
        return None


def asleep(seen, waits):
    """Whether a process that did `seen` sleeps with no signal pending; where
    `waits`, in a wait for input with no deadline."""
    if seen is None:
        return False
    threads, call = seen
    if any(state != "S" or int(pending, 16) or int(shared, 16)
           for state, _, _, pending, shared in threads):
        return False
    if not waits:
        return True
    if not call or not call[0].isdigit() or int(call[0]) not in WAITS:
        return False
    deadline = WAITS[int(call[0])]
    return deadline is None or int(call[1 + deadline[0]], 16) == deadline[1]


# A terminal's bytes reach its reader through a buffer the kernel empties
# later, on a worker of its own: for a while neither end has them, and both
# sleep. A look with poll() empties that buffer first (n_tty's poll does),
# and so sees them; a look with FIONREAD does not. The ends the tests do not
# hold themselves, the program's terminal and the masters that luit and tmux
# read, are looked at through descriptors of their own: the terminal opened
# by its name, a master borrowed from its process (pidfd_getfd).
def readable(fd):
    import select
    return bool(select.select([fd], [], [], 0)[0])


def typed_waiting(pid):
    """Whether bytes typed to the terminal of process `pid` wait for it to
    read them; None where it has no terminal."""
    try:
        fd = os.open("/proc/%d/fd/0" % pid, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    except OSError:
        return None
    try:
        return readable(fd)
    finally:
        os.close(fd)


def borrowed(pid, fd):
    """A descriptor of our own for process `pid`'s `fd`; None where the
    system gives none (before Linux 5.6, or where tracing it is refused)."""
    import ctypes
    libc = ctypes.CDLL(None, use_errno=True)
    numbers = {"x86_64": (434, 438), "aarch64": (434, 438)}.get(platform.machine())
    if numbers is None:
        return None
    pidfd = libc.syscall(numbers[0], pid, 0)
    if pidfd < 0:
        return None
    try:
        mine = libc.syscall(numbers[1], pidfd, fd, 0)
        return mine if mine >= 0 else None
    finally:
        os.close(pidfd)


def master_of(pid, slave):
    """The number of process `pid`'s master descriptor of the terminal
    /dev/pts/N `slave` (N alone, where `slave` is None: its one master)."""
    try:
        fds = os.listdir("/proc/%d/fd" % pid)
    except OSError:
        return None
    for fd in fds:
        try:
            if os.readlink("/proc/%d/fd/%s" % (pid, fd)) not in ("/dev/ptmx", "/dev/pts/ptmx"):
                continue
            with open("/proc/%d/fdinfo/%s" % (pid, fd)) as info:
                index = next((line.split()[1] for line in info
                              if line.startswith("tty-index:")), None)
        except OSError:
            continue
        if slave is None or "/dev/pts/%s" % index == slave:
            return int(fd)
    return None


def written_waiting(pid, slave=None):
    """Whether bytes written to the terminal whose master process `pid`
    holds (`slave`'s, or its one) wait for it to read them; False where the
    master cannot be had."""
    fd = master_of(pid, slave)
    mine = borrowed(pid, fd) if fd is not None else None
    if mine is None:
        return False
    try:
        return readable(mine)
    finally:
        os.close(mine)


def editing(pid):
    """Whether the terminal of process `pid` is in the line editor's mode:
    no line editing of its own, no echo."""
    try:
        fd = os.open("/proc/%d/fd/0" % pid, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    except OSError:
        return False
    try:
        lflag = termios.tcgetattr(fd)[3]
        return not lflag & (termios.ICANON | termios.ECHO)
    except termios.error:
        return False
    finally:
        os.close(fd)


def columns_of(pid):
    """The width of the terminal of process `pid`; None where it has none."""
    try:
        fd = os.open("/proc/%d/fd/0" % pid, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    except OSError:
        return None
    try:
        return struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ,
                                                 b"\0" * 8))[1]
    except OSError:
        return None
    finally:
        os.close(fd)


def describe(chain, looks):
    parts = []
    for pid, seen in zip(chain, looks):
        name = name_of(pid) or "gone"
        if seen is None:
            parts.append("%d %s: gone" % (pid, name))
        else:
            parts.append("%d %s: %s in %s" % (pid, name, seen[0][0][0],
                                              " ".join(seen[1] or [])))
    return "; ".join(parts)


def in_flight(chain, server, pane):
    """What is on its way between the processes of `chain` (luit, the
    program) and the terminal (tmux's `server`, with the terminal `pane`),
    said as words; None where nothing."""
    for pid in chain:
        if typed_waiting(pid):
            return "keys typed wait for process %d" % pid
    for pid in chain[:-1]:
        if written_waiting(pid):
            return "output waits for process %d (luit)" % pid
    if server is not None and written_waiting(server, pane):
        return "output waits for tmux"
    return None


def settle(top, others=(), columns=None, drained=lambda: True, seconds=BOUND,
           pane=None):
    """Waits until the program at or below process `top` waits for a key
    with no deadline, the processes between (luit) wait for input so too,
    `others` (tmux's server, the master of terminal `pane`) sleep, none of
    them woken between two looks, no byte on its way between any two of
    them, the program's terminal is `columns` wide where given, and
    `drained()` (the emulator has taken all the program wrote). Raises
    Unsettled, saying what it saw, after `seconds`."""
    end = time.time() + seconds
    last = "nothing yet"
    while time.time() < end:
        if not alive(top):
            raise Unsettled("process %d ended: %s" % (top, last))
        chain = chain_below(top)
        if not is_program(chain[-1]):
            last = "no program started below process %d yet" % top
            time.sleep(0.01)
            continue
        chain = [pid for pid in chain if pid == chain[-1] or name_of(pid) == "luit"]
        pids = list(others) + chain
        waits = [False] * len(others) + [True] * len(chain)
        server = others[0] if others else None
        flying = in_flight(chain, server, pane)
        if flying:
            last = flying
            time.sleep(0.005)
            continue
        first = [activity(pid, w) for pid, w in zip(pids, waits)]
        if not all(asleep(seen, w) for seen, w in zip(first, waits)):
            last = describe(pids, first)
            time.sleep(0.005)
            continue
        if not editing(chain[-1]):
            last = "the program's terminal is not in the editor's mode"
            time.sleep(0.005)
            continue
        wide = columns_of(chain[-1])
        if columns is not None and wide != columns:
            last = "the program's terminal is %s columns wide, not %d" % (wide, columns)
            time.sleep(0.005)
            continue
        time.sleep(0.01)
        if (not in_flight(chain, server, pane) and drained() and
                [activity(pid, w) for pid, w in zip(pids, waits)] == first):
            return
        last = "woken between two looks: " + describe(pids, first)
    raise Unsettled("the program never came to wait for a key in %d s: %s"
                    % (seconds, last))


def alive(pid):
    return state_of(pid) not in (None, "Z", "X")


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
