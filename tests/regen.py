"""Writes every expected output under dialogue/ from the model: for each
NAME.in, NAME.PROGRAM.out for each program, NAME.addrbook.out (the main
edition) and NAME.addrbook-early.out (the early one), as a GBK console prints
them. The transcripts' tests convert them for a UTF-8 console on their own.

The inputs follow the record first. dialogue/fields.txt names the fields, and
their widths, that the inputs were typed for; where facts.py's record has a
field that it lacks, each contact added or changed in an input gets an answer
for it, the field's name, after the answer to the field before it; where it
has one that facts.py lacks, that field's answers go, the words it refused
with them. Then fields.txt is
written anew.

Usage: python3 tests/regen.py          rewrites the inputs for the record, and
                                       every output
       python3 tests/regen.py --check  rewrites nothing; fails, naming them,
                                       when an input or a committed output
                                       differs
"""
import pathlib
import sys

from facts import NAMES, WIDTHS
from model import Dialogue, expected_output

DIALOGUES = pathlib.Path(__file__).resolve().parent / "dialogue"
TYPED_FOR = DIALOGUES / "fields.txt"
RECORD = list(zip(NAMES, WIDTHS))


def record_typed_for(typed_for=TYPED_FOR):
    """The record the inputs were typed for, as `typed_for` (fields.txt)
    names it: (name, width) of each field."""
    return [(name, int(width)) for name, width in
            (line.split() for line in typed_for.read_text().splitlines())]


def record_text(record):
    return "".join("%s %d\n" % field for field in record)


def for_record(typed: bytes, old) -> bytes:
    """`typed`, as the inputs were typed for the record `old`, answering
    facts.py's record instead."""
    dialogue = Dialogue(typed, "main", record=old)
    dialogue.run()
    old_names = [name for name, _ in old]
    edits = []  # (start, end, replacement), none overlapping
    for answers in dialogue.answers:
        for name in old_names:
            if name not in NAMES and name in answers:
                start, end = answers[name]
                sep = typed[end:end + 2] if typed[end:end + 2] == b"\r\n" \
                    else typed[end:end + 1]
                edits.append((start, end + len(sep), b""))
        for i, name in enumerate(NAMES):
            # A new field is answered after the field before it, where that
            # one was answered: a contact whose input ended sooner needs none.
            if name in old_names or i == 0 or NAMES[i - 1] not in answers:
                continue
            start, end = answers[NAMES[i - 1]]
            before = typed[start - 1:start]
            if before in (b" ", b"\t"):
                sep = before
            elif typed[end:end + 2] == b"\r\n":
                sep = b"\r\n"
            else:
                sep = typed[end:end + 1] or b"\n"
            width = dict(RECORD)[name]
            edits.append((end, end, sep + name[:width - 1].encode()))
    for start, end, replacement in sorted(edits, reverse=True):
        typed = typed[:start] + replacement + typed[end:]
    return typed


def inputs_for_record():
    """(path, bytes) of every input that differs once it answers facts.py's
    record."""
    old = record_typed_for()
    if [name for name, _ in old] == NAMES:
        return
    for path in sorted(DIALOGUES.glob("*.in")):
        typed = path.read_bytes()
        want = for_record(typed, old)
        if want != typed:
            yield path, want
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
    for path, want in inputs_for_record():
        if check:
            stale.append(path.name)
        else:
            path.write_bytes(want)
            print("wrote", path.name)
    if record_typed_for() != RECORD:
        if check:
            stale.append(TYPED_FOR.name)
        else:
            TYPED_FOR.write_text(record_text(RECORD))
            print("wrote", TYPED_FOR.name)
    for path, want in expected_files():
        if path.exists() and path.read_bytes() == want:
            continue
        if check:
            stale.append(path.name)
        else:
            path.write_bytes(want)
            print("wrote", path.name)
    if stale:
        print("differ from the model and the record: " + " ".join(stale))
        print("run `python3 tests/regen.py` and read the change (xxd or "
              "iconv -f GBK) before you commit it")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
