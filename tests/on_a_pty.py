"""A program started on a terminal of the caller's own: a new pty, the
program's controlling terminal and its standard streams, whose master side
the caller reads and writes as the terminal would."""
import fcntl
import os
import pty
import select
import struct
import subprocess
import termios
import time


def set_size(master, rows, columns):
    """Tells the pty, and so the program (SIGWINCH), its new size."""
    fcntl.ioctl(master, termios.TIOCSWINSZ,
                struct.pack("HHHH", rows, columns, 0, 0))


def start(command, rows, columns, env):
    """(process, master): `command` started in a session of its own on a new
    pty `rows` by `columns`, with `env`."""
    master, slave = pty.openpty()
    set_size(master, rows, columns)
    process = subprocess.Popen(
        command, stdin=slave, stdout=slave, stderr=slave,
        start_new_session=True, env=env,
        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    return process, master


class Output:
    """What the program on `master` has written, read as the caller waits
    for it, `seconds` at most each time."""

    def __init__(self, master, seconds):
        self.master, self.seconds, self.shown = master, seconds, b""

    def until(self, text, count=1):
        """Whether what was written holds `text` `count` times or more,
        reading until it does, or the time is up, or the program is gone."""
        return self._until(lambda: self.shown.count(text) >= count)

    def until_one_of(self, texts):
        """Whether what was written holds one of `texts`, reading as until()
        does."""
        return self._until(lambda: any(text in self.shown for text in texts))

    def _until(self, done):
        end = time.time() + self.seconds
        while not done():
            if time.time() > end:
                return False
            if select.select([self.master], [], [], 0.05)[0]:
                try:
                    self.shown += os.read(self.master, 65536)
                except OSError:
                    return False
        return True


QUESTION = b"\x1b[6n"  # where the cursor is


def answer_measurement(output, menu):
    """Waits for the menu (bytes) and the line editor's measurement of its
    terminal, two questions where the cursor is with the sample taken back
    (ESC 8) after the second, and answers both at once, as a terminal that
    answers does; False where they never came."""
    if not output.until(menu) or not output.until(b"\x1b8"):
        return False
    if output.shown.count(QUESTION) != 2:
        return False
    os.write(output.master, b"\x1b[20;27R\x1b[20;28R")
    return True
