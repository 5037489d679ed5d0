"""Writes every expected output under dialogue/ from the model: for each
NAME.in, NAME.PROGRAM.out for each program, NAME.addrbook.out (the main
edition) and NAME.addrbook-early.out (the early one), as a GBK console prints
them. The transcripts' tests convert them for a UTF-8 console on their own.

Usage: python3 tests/regen.py          rewrites every output
       python3 tests/regen.py --check  rewrites nothing; fails, naming them,
                                       when a committed output differs
"""
import pathlib
import sys

from model import expected_output

DIALOGUES = pathlib.Path(__file__).resolve().parent / "dialogue"
# The program of each edition, whose name its expected outputs carry.
PROGRAMS = {"main": "addrbook", "early": "addrbook-early"}


def expected_files():
    """(path, bytes) of every expected output the model makes."""
    for typed in sorted(DIALOGUES.glob("*.in")):
        for edition, program in PROGRAMS.items():
            yield (typed.with_suffix(".%s.out" % program),
                   expected_output(typed.read_bytes(), edition))


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit(__doc__)
    stale = []
    for path, want in expected_files():
        if path.exists() and path.read_bytes() == want:
            continue
        if check:
            stale.append(path.name)
        else:
            path.write_bytes(want)
            print("wrote", path.name)
    if stale:
        print("differ from the model: " + " ".join(stale))
        print("run `python3 tests/regen.py` and read the change (xxd or "
              "iconv -f GBK) before you commit it")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
