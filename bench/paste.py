"""How long a terminal program takes, and how much memory, over a long paste
that comes while it waits for the terminal's answer to where its cursor is:
on a terminal that never answers, where the line editor keeps a few KiB of
keys, gives up on the answer and takes them, and on one that answers at
once; and over a run of Ctrl+Y and Ctrl+_ typed at once on a line of 2,000
bytes, each key drawing the whole line again. Prints, for each, the seconds
from the paste to the program's reply and its peak resident memory; run it
on two builds side by side to compare.
Usage: python3 bench/paste.py PROGRAM [BYTES...]
"""
import os
import select
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests"))
import on_a_pty  # noqa: E402

ASK = b"\x1b[6n"
WRONG = ["输入错误".encode(), "输入错误".encode("gbk")]


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        return next(int(line.split()[1]) for line in status
                    if line.startswith("VmHWM:"))


def run(program, typed, reply, answers):
    """Seconds from typing `typed` to the program's `reply`, and its peak
    memory in KiB; the terminal answers where its cursor is if `answers`."""
    process, master = on_a_pty.start([program], 50, 80,
                                     dict(os.environ, LANG="C.UTF-8"))
    # The first line's question, answered or not.
    first = on_a_pty.Output(master, 5)
    first.until(ASK)
    if answers:
        os.write(master, b"\x1b[1;27R" * first.shown.count(ASK))
    start = time.time()
    # Never blocked in a write while the program is blocked in its own:
    # what it draws is read as it comes.
    os.set_blocking(master, False)
    rest = memoryview(typed)
    while rest:
        readable, writable, _ = select.select([master], [master], [], 1)
        if readable:
            said = os.read(master, 65536)
            if answers and ASK in said:
                rest = memoryview(b"\x1b[1;1R" * said.count(ASK) + bytes(rest))
        if writable:
            try:
                rest = rest[os.write(master, rest[:4096]):]
            except BlockingIOError:
                pass
    os.set_blocking(master, True)
    answered = on_a_pty.Output(master, 600).until_one_of(reply)
    seconds = time.time() - start
    peak = peak_kib(process.pid)
    process.kill()
    process.wait()
    os.close(master)
    return (seconds if answered else None), peak


def show(what, seconds, peak):
    print("%-44s %s, peak %.1f MB" % (
        what, "no reply" if seconds is None else "%.2f s" % seconds,
        peak / 1024))


def main():
    program = sys.argv[1]
    for size in [int(n) for n in sys.argv[2:]] or [1 << 20, 16 << 20]:
        for answers in (False, True):
            seconds, peak = run(program, b"a" * size + b"\r", WRONG, answers)
            show("%d MiB pasted, %s:" % (size >> 20, "answered" if answers
                                         else "never answered"), seconds, peak)
    # At the name's prompt: a word of 2,000 bytes, removed, then put back and
    # taken back 20,000 times; Enter, and the name is refused as too long.
    typed = (b"1\r" + b"a" * 2000 + b"\x17" + b"\x19\x1f" * 20000 + b"\x19\r")
    for answers in (False, True):
        seconds, peak = run(program, typed, ["重新输入".encode(),
                                             "重新输入".encode("gbk")], answers)
        show("20,000 x (Ctrl+Y Ctrl+_), %s:" % ("answered" if answers
                                                else "never answered"),
             seconds, peak)


if __name__ == "__main__":
    main()
