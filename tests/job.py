"""Runs PROGRAM as a job in the foreground of this terminal, as a shell with
job control does, but never changes the terminal's settings itself, as a
shell may: whatever they are after the program ends or stops is the
program's doing. Prints READY and waits for Enter before it starts the
program; prints STOPPED when the program stops, then waits for Enter and
continues it, as fg does; prints EXITED and the status a shell shows
(128 and the signal's number for a program a signal ended) when it ends.
After it ends, prints LEFT and what is left to read on the terminal: keys
typed for whatever comes next.
Usage: job.py PROGRAM [MARK] [ignore-hup] [no-fg] [bg] [as=KIB]
MARK, unused, tells the runs apart in ps; with ignore-hup, the program starts
with SIGHUP ignored, as under nohup; with no-fg, a stop is no job control's
business: it is not reported, nor is the program continued; with bg, the
first stop is continued in the background, as bg does, after Enter, and
BACKGROUND printed; with as=KIB, the program may take no more address space
than that.
"""
import os
import resource
import signal
import sys
import time


def foreground(group):
    os.tcsetpgrp(sys.stdin.fileno(), group)


def main():
    program = sys.argv[1]
    # Taking the terminal back from a job is not being a background job.
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    print("READY", flush=True)
    sys.stdin.readline()
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        foreground(os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        # As a shell starts it: Python's own ignoring of SIGPIPE and SIGXFSZ
        # left behind. A signal that dumps core ends it with no core left.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if "ignore-hup" in sys.argv[3:]:
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
        for option in sys.argv[3:]:
            if option.startswith("as="):
                limit = int(option[3:]) * 1024
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        os.execv(program, [program])
    # Both sides make the child a group of its own, as shells do: whichever
    # comes first. The child may have started the program already, and then
    # the parent may not (EACCES); the group is made all the same.
    try:
        os.setpgid(pid, pid)
    except PermissionError:
        pass
    foreground(pid)
    stops = 0 if "no-fg" in sys.argv[3:] else os.WUNTRACED
    backgrounded = False
    while True:
        _, status = os.waitpid(pid, stops)
        foreground(os.getpgrp())
        if not os.WIFSTOPPED(status):
            break
        print("STOPPED", flush=True)
        sys.stdin.readline()
        if "bg" in sys.argv[3:] and not backgrounded:
            backgrounded = True
            os.killpg(pid, signal.SIGCONT)
            print("BACKGROUND", flush=True)
            continue
        foreground(pid)
        os.killpg(pid, signal.SIGCONT)
    code = os.waitstatus_to_exitcode(status)
    print("EXITED", 128 - code if code < 0 else code, flush=True)
    left = os.read(sys.stdin.fileno(), 256)
    print("LEFT", left.decode("utf-8", "replace").strip(), flush=True)
    time.sleep(30)


if __name__ == "__main__":
    main()
