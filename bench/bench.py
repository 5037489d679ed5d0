"""How fast and how small addrbook is, as ratios to what bounds it, all
measured side by side in one run, with the runs alternated.

- A long scripted session (100,000 commands of all six kinds and wrong ones,
  the table often full) from a file, to /dev/null and to a pipe, against
  `cat` writing the same output bytes to the same place.
- Start-and-quit (input "6\\n") against a minimal C program that prints the
  menu block, for time and peak resident memory.
- With --utf8, the UTF-8 build on the same session typed in UTF-8, against
  this (GBK) build, each to /dev/null.
- The write calls of the long session, against twice the reads of input plus
  one for each full output buffer, plus one (counted with strace, if
  present).

Usage: bench.py BUILD_DIR [--utf8 UTF8_BUILD_DIR] [--runs N] [--starts N]
                [--commands N] [--check]
--check also compares the session's output with the model of the dialogue.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from facts import (ADD, CHANGE, DELETE, FIND, LIST, QUIT, TABLE_SIZE, contact,  # noqa: E402
                   WRONG_CHOICE, choice)

OUTPUT_BUFFER = 64 * 1024
NAMES = [b"n%02d" % i for i in range(40)] + ["张三".encode("gbk"), "李四".encode("gbk")]


def session(commands: int, seed: int) -> bytes:
    """A long dialogue inside the rules: no field is typed when the table is
    full. Adds outnumber deletes, so the table is full most of the time and
    the listings are long."""
    rng = random.Random(seed)
    kinds = ([choice(ADD)] * 30 + [choice(LIST)] * 25 + [choice(FIND)] * 10
             + [choice(DELETE)] * 9 + [choice(CHANGE)] * 8
             + [b"0", choice(WRONG_CHOICE), b"-1", b"abc", b"99999999999", b"100"] * 3)
    stored = []  # the names in the table, in order
    out = []
    for _ in range(commands - 1):
        kind = rng.choice(kinds)
        out.append(kind + b"\n")
        name = rng.choice(NAMES)
        if kind == choice(ADD) and len(stored) < TABLE_SIZE:
            stored.append(name)
            out.append(b"\n".join(contact(
                name, b"home%d" % rng.randint(0, 99),
                b"m%d@x.cn" % rng.randint(0, 999),
                b"1380013%05d" % rng.randint(0, 99999),
                b"010%06d" % rng.randint(0, 999999))) + b"\n")
        elif kind in (choice(FIND), choice(DELETE)):
            out.append(name + b"\n")
            if kind == choice(DELETE) and name in stored:
                del stored[len(stored) - 1 - stored[::-1].index(name)]
        elif kind == choice(CHANGE):
            out.append(name + b"\n")
            if name in stored:
                out.append(b"\n".join(contact(
                    name, b"city", b"new@x.cn", b"13912345678",
                    b"02112345678")[1:]) + b"\n")
        out.append(b"\n")  # Enter at the pause
    out.append(choice(QUIT) + b"\n")
    return b"".join(out)


def spawn(argv, stdin_path, stdout_fd):
    stdin_fd = os.open(stdin_path, os.O_RDONLY)
    try:
        return os.posix_spawn(argv[0], argv, os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, stdin_fd, 0),
                                            (os.POSIX_SPAWN_DUP2, stdout_fd, 1)])
    finally:
        os.close(stdin_fd)


def peak_rss(helper, argv, stdin_path):
    """Peak resident KiB of one run, measured by a small parent of its own."""
    return int(subprocess.run([helper, stdin_path] + argv, capture_output=True,
                              check=True).stdout)


def run_to_null(argv, stdin_path):
    """Seconds of one run writing to /dev/null."""
    null = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = spawn(argv, stdin_path, null)
    os.close(null)
    _, status = os.waitpid(pid, 0)
    took = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s exited with %d" % (argv[0], os.waitstatus_to_exitcode(status)))
    return took


def run_to_pipe(argv, stdin_path):
    """Seconds for one run writing into a pipe that `cat` drains to /dev/null."""
    read_end, write_end = os.pipe()
    null = os.open(os.devnull, os.O_WRONLY)
    cat = shutil.which("cat")
    start = time.perf_counter()
    drain = os.posix_spawn(cat, [cat], os.environ,
                           file_actions=[(os.POSIX_SPAWN_DUP2, read_end, 0),
                                         (os.POSIX_SPAWN_DUP2, null, 1),
                                         (os.POSIX_SPAWN_CLOSE, write_end)])
    pid = spawn(argv, stdin_path, write_end)
    os.close(write_end)
    os.close(read_end)
    os.close(null)
    os.waitpid(pid, 0)
    os.waitpid(drain, 0)
    return time.perf_counter() - start


def spread(values):
    return "%.2f-%.2f" % (min(values), max(values))


def ratios(ours, reference):
    """Median ratio and the min-max spread of the per-round ratios."""
    per_round = [a / b for a, b in zip(ours, reference)]
    return statistics.median(ours) / statistics.median(reference), per_round


def count_calls(program, stdin_path):
    """(reads of standard input, writes to standard output) of one run."""
    if not shutil.which("strace"):
        return None
    with tempfile.NamedTemporaryFile() as log:
        with open(stdin_path, "rb") as stdin:
            subprocess.run(["strace", "-qq", "-e", "trace=read,write", "-o", log.name,
                            program], stdin=stdin, stdout=subprocess.DEVNULL, check=True)
        lines = open(log.name, encoding="latin1").read().splitlines()
    return (sum(line.startswith("read(0,") for line in lines),
            sum(line.startswith("write(1,") for line in lines))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--starts", type=int, default=300)
    parser.add_argument("--commands", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--utf8", metavar="UTF8_BUILD_DIR")
    args = parser.parse_args()

    program = os.path.abspath(os.path.join(args.build, "addrbook"))
    minimal = os.path.abspath(os.path.join(args.build, "bench", "bench_minimal"))
    helper = os.path.abspath(os.path.join(args.build, "bench", "bench_peak_rss"))
    cat = shutil.which("cat")
    work = tempfile.mkdtemp(prefix="addrbook-bench-")
    typed_path = os.path.join(work, "session.in")
    expected_path = os.path.join(work, "session.out")
    quit_path = os.path.join(work, "quit.in")
    with open(typed_path, "wb") as f:
        f.write(session(args.commands, args.seed))
    with open(quit_path, "wb") as f:
        f.write(choice(QUIT) + b"\n")
    with open(typed_path, "rb") as stdin, open(expected_path, "wb") as stdout:
        subprocess.run([program], stdin=stdin, stdout=stdout, check=True)
    typed_size = os.path.getsize(typed_path)
    output_size = os.path.getsize(expected_path)
    if args.check:
        from model import expected_output
        with open(typed_path, "rb") as f, open(expected_path, "rb") as g:
            if expected_output(f.read(), "main") != g.read():
                sys.exit("the session's output differs from the model")
        print("session output checked against the model")

    # Each program and its reference run on the same cores, and stay there:
    # one core for a lone process, two for a pipe's two ends.
    cores = sorted(os.sched_getaffinity(0))
    one_core, two_cores = {cores[-1]}, set(cores[-2:])

    utf8_program = None
    if args.utf8:
        utf8_program = os.path.abspath(os.path.join(args.utf8, "addrbook"))
        utf8_typed_path = os.path.join(work, "session.utf8.in")
        with open(typed_path, "rb") as f, open(utf8_typed_path, "wb") as g:
            g.write(f.read().decode("gbk").encode("utf-8"))
        with open(utf8_typed_path, "rb") as stdin:
            utf8_out = subprocess.run([utf8_program], stdin=stdin, capture_output=True,
                                      check=True).stdout
        with open(expected_path, "rb") as f:
            if utf8_out != f.read().decode("gbk").encode("utf-8"):
                sys.exit("the UTF-8 build's output is not the GBK build's converted")

    null_ours, null_cat, pipe_ours, pipe_cat, long_rss = [], [], [], [], []
    null_utf8 = []
    for _ in range(args.runs):
        os.sched_setaffinity(0, one_core)
        null_ours.append(run_to_null([program], typed_path))
        null_cat.append(run_to_null([cat, expected_path], quit_path))
        if utf8_program:
            null_utf8.append(run_to_null([utf8_program], utf8_typed_path))
        long_rss.append(peak_rss(helper, [program], typed_path))
        os.sched_setaffinity(0, two_cores)
        pipe_ours.append(run_to_pipe([program], typed_path))
        pipe_cat.append(run_to_pipe([cat, expected_path], quit_path))
    os.sched_setaffinity(0, one_core)

    start_ours, start_min, rss_ours, rss_min = [], [], [], []
    for _ in range(args.starts):
        start_ours.append(run_to_null([program], quit_path))
        start_min.append(run_to_null([minimal], quit_path))
    for _ in range(args.starts // 3):
        rss_ours.append(peak_rss(helper, [program], quit_path))
        rss_min.append(peak_rss(helper, [minimal], quit_path))

    print("addrbook benchmark: %d commands, %.1f MB typed, %.1f MB printed; "
          "%d long runs, %d starts, each alternated with its reference"
          % (args.commands, typed_size / 1e6, output_size / 1e6, args.runs, args.starts))
    print()
    print("%-34s %10s %10s %8s %13s %7s" % ("measure", "addrbook", "reference",
                                             "ratio", "round spread", "target"))
    rows = [
        ("long session to /dev/null (ms)", null_ours, null_cat, 1000, "5.0"),
        ("long session to a pipe (ms)", pipe_ours, pipe_cat, 1000, "3.0"),
        ("start and quit (ms)", start_ours, start_min, 1000, "1.1"),
        ("start and quit, peak RSS (KiB)", rss_ours, rss_min, 1, "1.1"),
    ]
    for label, ours, reference, scale, target in rows:
        ratio, per_round = ratios(ours, reference)
        print("%-34s %10.2f %10.2f %8.2f %13s %7s" % (
            label, statistics.median(ours) * scale, statistics.median(reference) * scale,
            ratio, spread(per_round), target))
    if utf8_program:
        ratio, per_round = ratios(null_utf8, null_ours)
        print("%-34s %10.2f %10.2f %8.2f %13s %7s" % (
            "UTF-8 build, long session (ms)", statistics.median(null_utf8) * 1000,
            statistics.median(null_ours) * 1000, ratio, spread(per_round), "1.5"))
    print("%-34s %10d %10d %8.2f" % (
        "long session, peak RSS (KiB)", statistics.median(long_rss),
        statistics.median(rss_min), statistics.median(long_rss) / statistics.median(rss_min)))
    print()
    print("references: `cat` printing the same %d bytes to the same place; "
          "bench/minimal.c printing the menu block%s" % (
              output_size, "; for the UTF-8 build, this GBK build" if utf8_program else ""))
    calls = count_calls(program, typed_path)
    if calls is None:
        print("write calls: not counted (no strace)")
    else:
        reads, writes = calls
        full = output_size // OUTPUT_BUFFER
        # A buffer is written when the next text would not fit in it, so a
        # write may hand over a little less than a full one: twice the count
        # of full buffers is room enough.
        bound = 2 * (reads + full + 1)
        print("write calls of the long session: %d; bound: 2 x (%d reads + %d "
              "full buffers + 1) = %d; %s" % (writes, reads, full, bound,
                                              "within" if writes <= bound else "OVER"))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
