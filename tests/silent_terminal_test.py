"""The program on a terminal that never answers where its cursor is (CSI
6n): the line editor waits for the answer a while, then goes on, and the
keys typed meanwhile are taken. Choice 2, then `ab` and Enter at the name's
prompt: the reply must come, and the keys must have reached the screen.
Usage: silent_terminal_test.py PROGRAM GBK|UTF-8
"""
import os
import sys

from facts import SHARED
import on_a_pty

BOUND = 20  # seconds: a wait that never ends is what this catches


def main():
    program, console = sys.argv[1], sys.argv[2]
    encoding = "gbk" if console == "GBK" else "utf-8"
    process, master = on_a_pty.start([program], 40, 80,
                                     dict(os.environ, LANG="C.UTF-8"))
    output = on_a_pty.Output(master, BOUND)

    def until(text):
        return output.until(text.encode(encoding))

    try:
        if not until(SHARED["choice"]):
            print("FAIL: no menu")
            return 1
        os.write(master, b"2\r")
        if not until(SHARED["find"]):
            print("FAIL: the choice typed never reached the program")
            return 1
        start = len(output.shown)
        os.write(master, b"ab\r")
        if not until(SHARED["not_found"]):
            print("FAIL: no reply to a name typed: the editor still waits")
            return 1
        if b"ab" not in output.shown[start:]:
            print("FAIL: the keys typed never showed")
            return 1
        print("silent terminal: 1 passed, 0 failed")
        return 0
    finally:
        process.kill()
        process.wait()


if __name__ == "__main__":
    sys.exit(main())
