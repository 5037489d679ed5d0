"""How long a terminal program takes over a long paste that comes while it
waits for the terminal's answer to where its cursor is, on a terminal that
never answers: the line editor keeps the keys until its patience runs out,
then takes them. Prints the seconds from the paste to the wrong choice's
reply, for each size given; run it on two builds side by side to compare.
Usage: python3 bench/paste.py PROGRAM [BYTES...]
"""
import os
import select
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests"))
import on_a_pty  # noqa: E402


def paste(program, size):
    process, master = on_a_pty.start([program], 50, 80,
                                     dict(os.environ, LANG="C.UTF-8"))
    # The first line's question, never answered.
    on_a_pty.read_until(master, [b"\x1b[6n"], 5)
    start = time.time()
    rest = memoryview(b"a" * size + b"\r")
    while rest:
        readable, writable, _ = select.select([master], [master], [], 1)
        if readable:
            os.read(master, 65536)
        if writable:
            rest = rest[os.write(master, rest[:4096]):]
    # The reply in either build's encoding.
    answered, _ = on_a_pty.read_until(
        master, ["输入错误".encode(), "输入错误".encode("gbk")], 600)
    seconds = time.time() - start
    process.kill()
    process.wait()
    os.close(master)
    return seconds if answered else None


def main():
    program = sys.argv[1]
    for size in [int(n) for n in sys.argv[2:]] or [262144, 1048576]:
        seconds = paste(program, size)
        print("%d bytes: %s" % (size, "no reply" if seconds is None
                                 else "%.2f s" % seconds))


if __name__ == "__main__":
    main()
