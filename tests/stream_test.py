"""Runs a program on real streams that fail or are not ready, and checks its
exit status, what it says on standard error and what reaches standard output.

An error of a read or a write ends the run with status 1 and one line on
standard error, the program's name first and the reason last, worded as on
Chinese-language systems; the
end of input is no error; a stream left non-blocking is waited for, and
nothing is lost.

On a UTF-8 console, a C library that cannot convert between GBK and UTF-8
stops the run before the menu, with status 1 and one line in UTF-8.

Usage: stream_test.py PROGRAM NAME GBK|UTF-8 [SHIM] [--case CASE]
       stream_test.py --list GBK|UTF-8 [SHIM]
SHIM is stream_shim.c built as a library to preload: with it, a write that
takes nothing, interrupted calls and more are tried too. --case runs one
case; --list names them all, one a line, as ctest runs them.
"""
import fcntl
import os
import pty
import resource
import signal
import subprocess
import sys
import tempfile
import time

from facts import ADD, LIST, QUIT, REASONS, SHARED, TABLE_SIZE, command, contact

arguments = sys.argv[1:]
only = None
if "--case" in arguments:
    at = arguments.index("--case")
    only = arguments[at + 1]
    del arguments[at:at + 2]
if arguments[0] == "--list":
    program = name = None
    encoding, shim = arguments[1], (arguments[2] if len(arguments) > 2 else None)
else:
    program, name, encoding = arguments[:3]
    shim = arguments[3] if len(arguments) > 3 else None
codec = "gbk" if encoding == "GBK" else "utf-8"

# Thirty contacts, then the listing again and again: far more output than a
# pipe holds. Then quit.
ADDS = b"".join(command(ADD, *contact(b"n%02d" % i, b"home", b"mail",
                                       b"138001380%02d" % i, b"010"))
               for i in range(TABLE_SIZE))
LONG = ADDS + command(LIST) * 40 + command(QUIT)
SHORT = command(LIST) + command(QUIT)


def complaint(stream, reason):
    """The error line for `stream` ("in" or "out") failing for `reason`, an
    errno's name."""
    said = SHARED["cannot_read" if stream == "in" else "cannot_write"]
    return complaint_of(said + REASONS[reason])


def reference(typed):
    """What the program prints for `typed` to a plain file: the output every
    other stream must get too."""
    with tempfile.TemporaryFile() as out:
        done = subprocess.run([program], input=typed, stdout=out, timeout=30)
        assert done.returncode == 0, "the reference run failed"
        out.seek(0)
        return out.read()


def typed(data):
    """A file holding `data`, to be a run's standard input: a program that
    fails before it reads must not make the typing fail too."""
    f = tempfile.TemporaryFile()
    f.write(data)
    f.seek(0)
    return f


def nonblocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def run(stdin, stdout, stderr=subprocess.PIPE, **options):
    return subprocess.Popen([program], stdin=stdin, stdout=stdout,
                            stderr=stderr, **options)


def finish(child, timeout=20):
    """The exit status and what was said on standard error; a run that
    outlasts `timeout` is killed and fails."""
    try:
        status = child.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
        raise
    return status, child.stderr.read() if child.stderr else b""


def case_full_disk():
    with open("/dev/full", "wb") as full, typed(SHORT) as stdin:
        status, err = finish(run(stdin, full))
    return status, err, None, (1, complaint("out", "ENOSPC"), None)


def case_stdout_closed():
    with typed(SHORT) as stdin:
        status, err = finish(run(stdin, subprocess.DEVNULL,
                                 preexec_fn=lambda: os.close(1)))
    return status, err, None, (1, complaint("out", "EBADF"), None)


def case_stdout_and_stderr_closed():
    def close_both():
        os.close(1)
        os.close(2)
    with typed(SHORT) as stdin:
        status, _ = finish(run(stdin, subprocess.DEVNULL, subprocess.DEVNULL,
                               preexec_fn=close_both))
    return status, b"", None, (1, b"", None)


def case_reader_gone():
    # SIGPIPE ignored, as a parent may leave it, and input without end: the
    # run must stop at the first failed write, not go on for ever.
    read_end, write_end = os.pipe()
    os.close(read_end)
    feeder = subprocess.Popen(["yes", "5"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    start = time.monotonic()
    child = run(feeder.stdout, write_end, restore_signals=False,
                preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
    os.close(write_end)
    try:
        status, err = finish(child, timeout=10)
    finally:
        feeder.kill()
        feeder.wait()
    took = time.monotonic() - start
    assert took < 10, "the run went on for %.1f s" % took
    return status, err, None, (1, complaint("out", "EPIPE"), None)


def case_nonblocking_stdout_slow_reader():
    read_end, write_end = os.pipe()
    nonblocking(write_end)
    with typed(LONG) as stdin:
        child = run(stdin, write_end)
    os.close(write_end)
    # The program fills the pipe long before the reader has taken it all.
    got = []
    while True:
        time.sleep(0.002)
        piece = os.read(read_end, 4096)
        if not piece:
            break
        got.append(piece)
    os.close(read_end)
    status, err = finish(child)
    return status, err, b"".join(got), (0, b"", reference(LONG))


def typed_after_pause(stdin_fd, typing_fd):
    """Runs the program on `stdin_fd`, left non-blocking, and types into
    `typing_fd` only after a pause, while the program finds nothing to read."""
    nonblocking(stdin_fd)
    with tempfile.TemporaryFile() as out:
        child = run(stdin_fd, out)
        os.close(stdin_fd)
        time.sleep(0.5)
        os.write(typing_fd, SHORT)
        status, err = finish(child)
        os.close(typing_fd)
        out.seek(0)
        return status, err, out.read(), (0, b"", reference(SHORT))


def case_nonblocking_stdin_pipe():
    read_end, write_end = os.pipe()
    return typed_after_pause(read_end, write_end)


def case_nonblocking_terminal():
    master, slave = pty.openpty()
    return typed_after_pause(slave, master)


def case_stdin_directory():
    with tempfile.TemporaryFile() as out:
        fd = os.open("/", os.O_RDONLY)
        child = run(fd, out)
        os.close(fd)
        status, err = finish(child)
        out.seek(0)
        # What was written before the read is out: the menu and the prompt.
        return status, err, out.read(), (1, complaint("in", "EISDIR"),
                                         reference(b""))


def case_stdin_closed():
    with tempfile.TemporaryFile() as out:
        child = run(subprocess.DEVNULL, out, preexec_fn=lambda: os.close(0))
        status, err = finish(child)
        out.seek(0)
        return status, err, out.read(), (1, complaint("in", "EBADF"),
                                         reference(b""))


def case_small_stack():
    def small_stack():
        resource.setrlimit(resource.RLIMIT_STACK, (64 * 1024, 64 * 1024))
    with tempfile.TemporaryFile() as out, typed(LONG) as stdin:
        status, err = finish(run(stdin, out, preexec_fn=small_stack))
        out.seek(0)
        return status, err, out.read(), (0, b"", reference(LONG))


def shimmed(mode):
    """The environment of a run with the shim preloaded, doing `mode`."""
    return dict(os.environ, LD_PRELOAD=shim, ADDRBOOK_SHIM=mode)


def case_write_takes_nothing():
    with typed(SHORT) as stdin:
        status, err = finish(run(stdin, subprocess.DEVNULL,
                                 env=shimmed("write-zero")))
    return status, err, None, (1, complaint("out", "EIO"), None)


def case_interrupted_calls():
    with tempfile.TemporaryFile() as out, typed(SHORT) as stdin:
        status, err = finish(run(stdin, out, env=shimmed("eintr")))
        out.seek(0)
        # The menu is written before the first read.
        return status, err, out.read(), (
            0, b"shim: write interrupted\nshim: read interrupted\n",
            reference(SHORT))


def case_file_at_its_size_limit():
    # All the input is read at once, so the last write is main's last flush,
    # and it fails: the file may grow no further (SIGXFSZ ignored, as a
    # parent may leave it). What fitted is there, and the run says why.
    limit = 600
    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    with tempfile.TemporaryFile() as out, typed(SHORT) as stdin:
        status, err = finish(run(stdin, out, preexec_fn=limited))
        out.seek(0)
        return status, err, out.read(), (1, complaint("out", "EFBIG"),
                                         reference(SHORT)[:limit])


def case_out_of_memory():
    # Under ever larger address-space limits: too little to load the
    # program, then too little to run it, then enough. No run may abort;
    # one that fails says why in one line, and exits with status 1.
    want = {complaint_of(REASONS["ENOMEM"]), converter_line()}
    seen = set()
    for kib in range(1500, 8000, 100):
        def limited(size=kib * 1024):
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        with tempfile.TemporaryFile() as out, typed(SHORT) as stdin:
            status, err = finish(run(stdin, out, preexec_fn=limited))
            out.seek(0)
            got = out.read()
        if status == 127:  # the loader's own failure, before the program
            continue
        if status == 0:
            return 0, err, got, (0, b"", reference(SHORT))
        if status != 1 or err not in want:
            return status, err, None, (1, "one of %r" % want, None)
        seen.add(err)
    # A UTF-8 console's converter is the program's one allocation.
    needed = {complaint_of(REASONS["ENOMEM"])} if encoding == "UTF-8" else set()
    missing = b"".join(needed - seen)
    return 1, missing and b"never said: " + missing, None, (1, b"", None)


def complaint_of(reason):
    return ("%s: %s\n" % (name, reason)).encode(codec)


def converter_line():
    # iconv_open's EINVAL, as Chinese-language systems word it.
    return ("%s: %s%s\n" % (name, SHARED["cannot_convert"],
                            REASONS["EINVAL"])).encode("utf-8")


def without_converter(environment):
    """A run whose C library cannot open a converter it needs: it stops
    before the menu, saying so in UTF-8."""
    with tempfile.TemporaryFile() as out, typed(SHORT) as stdin:
        status, err = finish(run(stdin, out, env=environment))
        out.seek(0)
        return status, err, out.read(), (1, converter_line(), b"")


def gconv_missing(*pairs):
    """A case whose gconv-modules file names, for each (from, to) of
    `pairs`, a converter module that the C library cannot load."""
    def case():
        with tempfile.TemporaryDirectory() as modules:
            with open(os.path.join(modules, "gconv-modules"), "w") as f:
                for source, target in pairs:
                    f.write("module\t%s\t%s\tMISSING\t1\n" % (source, target))
            return without_converter(dict(os.environ, GCONV_PATH=modules))
    return case


# Each case: its name as ctest shows it, what it tries, and the case.
CASES = [
    ("full_disk", "stdout is a full disk", case_full_disk),
    ("stdout_closed", "stdout closed", case_stdout_closed),
    ("stdout_stderr_closed", "stdout and stderr closed",
     case_stdout_and_stderr_closed),
    ("reader_gone", "the reader has gone, SIGPIPE ignored, endless input",
     case_reader_gone),
    ("slow_reader", "non-blocking stdout pipe, slow reader",
     case_nonblocking_stdout_slow_reader),
    ("nonblocking_pipe", "non-blocking stdin pipe, typed after a pause",
     case_nonblocking_stdin_pipe),
    ("nonblocking_terminal", "non-blocking terminal, typed after a pause",
     case_nonblocking_terminal),
    ("stdin_directory", "stdin a directory", case_stdin_directory),
    ("stdin_closed", "stdin closed", case_stdin_closed),
    ("small_stack", "a 64 KiB stack", case_small_stack),
    ("file_size_limit", "stdout a file at its size limit, at the last flush",
     case_file_at_its_size_limit),
]
if shim:
    # Not under the sanitizers, which go without the shim: they need far
    # more address space than the program.
    CASES += [
        ("out_of_memory", "out of memory, never an abort", case_out_of_memory),
        ("write_takes_nothing", "stdout takes no bytes", case_write_takes_nothing),
        ("interrupted", "a read and a write interrupted once each",
         case_interrupted_calls),
    ]
if encoding == "UTF-8":
    # Each converter missing alone, and both of GBK's.
    CASES += [
        ("no_gbk_converters", "no converter between GBK and UTF-8",
         gconv_missing(("GBK//", "INTERNAL"), ("INTERNAL", "GBK//"))),
        ("no_output_converter", "no converter from GBK, the output's",
         gconv_missing(("GBK//", "INTERNAL"))),
        ("no_typed_converter", "no converter to GBK, the typed words'",
         gconv_missing(("INTERNAL", "GBK//"))),
    ]
    if shim:
        CASES.append(("no_utf32_converter",
                      "no converter from UTF-8 to UTF-32, the check of typed UTF-8",
                      lambda: without_converter(shimmed("no-utf32"))))

if program is None:
    print("\n".join(case_id for case_id, _, _ in CASES))
    sys.exit(0)

passed = failed = 0
for case_id, label, case in CASES:
    if only is not None and case_id != only:
        continue
    try:
        status, err, out, (want_status, want_err, want_out) = case()
        problems = []
        if status != want_status:
            problems.append("exit status %s, wanted %s" % (status, want_status))
        if err != want_err:
            problems.append("stderr %r, wanted %r" % (err, want_err))
        if want_out is not None and out != want_out:
            problems.append("stdout differs: %d bytes, wanted %d"
                            % (len(out), len(want_out)))
    except Exception as e:  # a hang or a broken case is a failure too
        problems = ["%s: %s" % (type(e).__name__, e)]
    if problems:
        failed += 1
        print("FAIL %s: %s" % (label, "; ".join(problems)))
    else:
        passed += 1
        print("ok   %s" % label)
if passed + failed == 0:
    sys.exit("no case %r" % only)
sys.exit(1 if failed else 0)
