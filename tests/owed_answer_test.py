"""The program on a terminal that answers where its cursor is (CSI 6n), but
once late: after a change of width the answer comes only after the user
has chosen 6 and the program has said goodbye. The program must take that
answer itself before it gives the terminal back, so that the terminal does
not show it as typed and the shell after the program does not read it.
A shell's `read` after the program reports the first line typed after the
answer: it must be what the user typed, nothing of the answer.
Usage: owed_answer_test.py PROGRAM GBK|UTF-8
"""
import os
import re
import shlex
import sys

from facts import SHARED
import on_a_pty

BOUND = 20  # seconds: a wait that never ends is what this catches
QUESTION = on_a_pty.QUESTION


def main():
    program, console = sys.argv[1], sys.argv[2]
    encoding = "gbk" if console == "GBK" else "utf-8"
    command = ["sh", "-c", "%s; IFS= read -r line; echo \"LEFT<$line>\""
               % shlex.quote(program)]
    process, master = on_a_pty.start(command, 40, 80,
                                     dict(os.environ, LANG="C.UTF-8"))
    output = on_a_pty.Output(master, BOUND)
    try:
        # The measurement answered at once: a terminal that answers.
        if not on_a_pty.answer_measurement(output,
                                           SHARED["choice"].encode(encoding)):
            print("FAIL: no menu, or no measurement")
            return 1
        asked = output.shown.count(QUESTION)
        # A change of width: the program asks where its cursor went, and
        # this terminal answers only once the program has ended.
        on_a_pty.set_size(master, 40, 60)
        if not output.until(QUESTION, asked + 1):
            print("FAIL: no question after the change of width")
            return 1
        os.write(master, b"6\r")
        if not output.until(SHARED["bye"].rstrip("\n").encode(encoding)):
            print("FAIL: the program never said goodbye")
            return 1
        os.write(master, b"\x1b[20;1REND\n")
        if not output.until(b">\r\n"):
            print("FAIL: the shell after the program never read a line: %r"
                  % output.shown[-200:])
            return 1
        shown = output.shown
        left = re.search(rb"LEFT<(.*?)>", shown)
        if left is None or left.group(1) != b"END":
            print("FAIL: the shell read %r, want b'END'"
                  % (left.group(1) if left else shown[-80:]))
            return 1
        if b"[20;1R" in shown:
            print("FAIL: the terminal showed the answer as typed")
            return 1
        print("owed answer: 1 passed, 0 failed")
        return 0
    finally:
        process.kill()
        process.wait()


if __name__ == "__main__":
    sys.exit(main())
