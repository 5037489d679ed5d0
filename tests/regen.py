"""Writes every expected output under dialogue/ from the model: for each
NAME.in, NAME.out (the main edition) and NAME.early.out (the early one), as a
GBK console prints them. The transcripts' tests convert them for a UTF-8
console on their own.

Usage: python3 tests/regen.py          rewrites every output
       python3 tests/regen.py --check  rewrites nothing; fails, naming them,
                                       when a committed output differs
"""
import pathlib
import sys

from model import expected_output

DIALOGUES = pathlib.Path(__file__).resolve().parent / "dialogue"
# The file of each edition's expected output, beside NAME.in.
OUTPUTS = {"main": ".out", "early": ".early.out"}


def expected_files():
    """(path, bytes) of every expected output the model makes."""
    for typed in sorted(DIALOGUES.glob("*.in")):
        for edition, suffix in OUTPUTS.items():
            yield (typed.with_suffix(suffix),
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
