"""Drives a program over plain pipes the way a person does: each line is typed
only once the program has printed everything it must print before it waits
for that line, the prompt last. A prompt left in the output buffer never
arrives, and the test fails after a time bound instead of hanging.
Usage: pipe_test.py PROGRAM EDITION GBK|UTF-8 TRANSCRIPT.in...
For a UTF-8 console, what is typed and what is expected are converted to
UTF-8 from the transcripts' GBK.
"""
import os
import select
import subprocess
import sys
import time

from model import expected_output, for_console

TIME_BOUND = 10  # seconds a prompt may take to arrive


def shown_before_waiting(typed: bytes, edition: str) -> bytes:
    """What the program has printed when it waits for more than `typed`."""
    out = expected_output(typed, edition)
    assert out.endswith(b"\n")  # the line feed it prints when input ends
    return out[:-1]


def drive(program, edition, console, typed):
    lines = typed.splitlines(keepends=True)
    codec = "gbk" if console == "GBK" else "utf-8"
    child = subprocess.Popen([program], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, bufsize=0)
    got = b""
    try:
        for k in range(len(lines) + 1):
            if k == len(lines):
                child.stdin.close()
                want = expected_output(typed, edition)
            else:
                want = shown_before_waiting(b"".join(lines[:k]), edition)
            want = for_console(want, console)
            deadline = time.monotonic() + TIME_BOUND
            while len(got) < len(want):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([child.stdout], [], [], max(left, 0))
                if not ready:
                    return "waits for line %d without showing %r" % (
                        k + 1, want[len(got):][-40:].decode(codec, "replace"))
                chunk = os.read(child.stdout.fileno(), 65536)
                if not chunk:
                    break
                got += chunk
            if got != want:
                return "before line %d printed %r, want %r" % (
                    k + 1, got[-60:].decode(codec, "replace"),
                    want[-60:].decode(codec, "replace"))
            if k < len(lines):
                child.stdin.write(for_console(lines[k], console))
        status = child.wait(timeout=TIME_BOUND)
        return None if status == 0 else "exit status %d" % status
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()


def main():
    program, edition, console = sys.argv[1], sys.argv[2], sys.argv[3]
    failed = 0
    for path in sys.argv[4:]:
        with open(path, "rb") as f:
            problem = drive(program, edition, console, f.read())
        if problem:
            failed += 1
            print("%s: %s" % (os.path.basename(path), problem))
    print("pipe dialogues: %d passed, %d failed" % (len(sys.argv) - 4 - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
