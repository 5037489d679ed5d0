"""The program started with the change of width's signal (SIGWINCH) as its
parent left it: blocked, and ignored. Blocked, the program still hears a
change while it waits for a key, and asks the terminal where its cursor
went at once. Ignored, it stays ignored, and the width is read again with
the next key typed: the key is drawn at the new width, after the question.
Usage: winch_at_start_test.py PROGRAM GBK|UTF-8
"""
import os
import sys

from facts import SHARED
import on_a_pty
from settling import Unsettled, settle

BOUND = 20  # seconds: what never comes is what this catches
QUESTION = on_a_pty.QUESTION

# Starts the program with SIGWINCH blocked or ignored: both pass through exec.
START = """import os, signal, sys
if sys.argv[1] == "blocked":
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGWINCH})
else:
    signal.signal(signal.SIGWINCH, signal.SIG_IGN)
os.execv(sys.argv[2], sys.argv[2:])
"""


def run(program, encoding, how):
    """What is wrong when the program starts with SIGWINCH `how`, or None."""
    process, master = on_a_pty.start(
        [sys.executable, "-c", START, how, program], 40, 80,
        dict(os.environ, LANG="C.UTF-8"))
    output = on_a_pty.Output(master, BOUND)
    try:
        if not on_a_pty.answer_measurement(output,
                                           SHARED["choice"].encode(encoding)):
            return "no menu, or no measurement"
        asked = output.shown.count(QUESTION)
        # Answered, the program waits for a key with no deadline: only then
        # the change, which it must hear without one.
        settle(process.pid, columns=80)
        on_a_pty.set_size(master, 40, 60)
        if how == "ignored":
            os.write(master, b"5")
        start = len(output.shown)
        if not output.until(QUESTION, asked + 1):
            return ("the change of width was never heard"
                    + (", even with a key typed" if how == "ignored" else ""))
        shown = output.shown
        if how == "ignored" and b"5" in shown[start:shown.index(QUESTION, start)]:
            return "the key was drawn before the width was read again"
        os.write(master, b"\x1b[20;27R")
        if how == "ignored" and not output.until(b"5"):
            return "the key typed never showed"
        return None
    except Unsettled as why:
        return str(why)
    finally:
        process.kill()
        process.wait()


def main():
    program, console = sys.argv[1], sys.argv[2]
    encoding = "gbk" if console == "GBK" else "utf-8"
    failures = 0
    for how in ["blocked", "ignored"]:
        wrong = run(program, encoding, how)
        print("%s SIGWINCH %s: %s" % ("FAIL" if wrong else "ok", how, wrong or ""))
        failures += wrong is not None
    print("SIGWINCH at start: %d passed, %d failed" % (2 - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
