"""A program started on a terminal of the caller's own: a new pty, the
program's controlling terminal and its standard streams, whose master side
the caller reads and writes as the terminal would."""
import fcntl
import os
import pty
import struct
import subprocess
import termios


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
