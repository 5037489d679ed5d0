"""The one wait every terminal test makes before it types and before it
judges a screen (settle()), and the looks at processes it is made of.

It ends once the program waits for a key with no deadline, and nothing is
on its way: the program, luit and tmux all asleep, none with a signal
pending, none of them woken between two looks, the program's terminal as
wide as the test made it, and everything the program wrote taken by the
emulator. It has a bound, and says what it waited for when that passes.
Waiting for a quiet spell instead cannot tell a slow program from one that
is done.
"""
import fcntl
import os
import platform
import signal
import struct
import subprocess
import termios
import time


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
