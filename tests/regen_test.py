"""regen.py, on a copy of the transcripts, so the tree is left as it was:
its check fails, naming the file, when a committed expected output differs
from the model's or is missing, or when dialogue/fields.txt is not the record
of facts.py; it passes on the committed ones. With a field added to the
record, every contact in the inputs gets its answer, the field's name, after
the field before it; with a field removed, its answers go; every other answer
stays as it was, and the check then passes."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from model import Dialogue  # noqa: E402
from regen import record_typed_for  # noqa: E402



def record_line(facts_text, name):
    """The line of facts.py's record that states the field `name`, whatever
    its width and label."""
    return next(line for line in facts_text.splitlines(keepends=True)
                if line.lstrip().startswith('("%s",' % name))


def regen(tests, *args):
    done = subprocess.run([sys.executable, "-B", str(tests / "regen.py"), *args],
                          capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def record_of(tests):
    return record_typed_for(tests / "dialogue" / "fields.txt")


def answered(typed, record):
    """The words each contact added or changed in `typed` answers, field by
    field, as read with `record`."""
    dialogue = Dialogue(typed, "main", record=record)
    dialogue.run()
    return [{name: typed[start:end] for name, (start, end) in answers.items()}
            for answers in dialogue.answers]


def inputs(tests):
    return {path.name: path.read_bytes()
            for path in sorted((tests / "dialogue").glob("*.in"))}


def record_changed(tests, facts_change, want):
    """Changes facts.py's record in `tests` as `facts_change` does and runs
    regen.py; gives the record it wrote and what is wrong: each contact's
    answers must be what `want` makes of its old ones, and the check must
    pass."""
    old_record = record_of(tests)
    before = inputs(tests)
    facts = tests / "facts.py"
    facts.write_text(facts_change(facts.read_text()))
    status, said = regen(tests)
    if status != 0:
        return [], ["regen.py failed: " + said]
    record = record_of(tests)
    after = inputs(tests)
    wrong = []
    for input_name, typed in before.items():
        want_answers = [want(words) for words in answered(typed, old_record)]
        got = answered(after[input_name], record)
        if got != want_answers:
            wrong.append("%s answers %s, not %s" % (input_name, got, want_answers))
    status, said = regen(tests, "--check")
    if status != 0:
        wrong.append("the check fails after regen.py: " + said)
    return [name for name, _ in record], wrong


def main():
    failures = []
    checks = 0

    def expect(ok, failure):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(failure)

    with tempfile.TemporaryDirectory() as scratch:
        def fresh():
            tests = pathlib.Path(scratch) / ("tests%d" % checks)
            shutil.copytree(HERE, tests,
                            ignore=shutil.ignore_patterns("__pycache__", "xterm"))
            return tests

        tests = fresh()
        status, _ = regen(tests, "--check")
        expect(status == 0, "the committed outputs fail the check")
        output = tests / "dialogue" / "pause.addrbook.out"
        kept = output.read_bytes()
        output.write_bytes(kept.replace(b"\n", b"\r\n", 1))
        status, said = regen(tests, "--check")
        expect(status != 0 and output.name in said,
               "a changed output passes the check")
        output.unlink()
        status, said = regen(tests, "--check")
        expect(status != 0 and output.name in said,
               "a missing output passes the check")

        # A fields.txt that is not the record, by a width alone: the
        # e-mail's, one more than it is.
        tests = fresh()
        typed_for = tests / "dialogue" / "fields.txt"
        stated = typed_for.read_text().splitlines(keepends=True)
        typed_for.write_text("".join(
            "email %d\n" % (int(line.split()[1]) + 1)
            if line.split()[0] == "email" else line for line in stated))
        status, said = regen(tests, "--check")
        expect(status != 0 and typed_for.name in said,
               "a stale fields.txt passes the check")

        # A field added after the hometown: answered qq after it wherever it
        # was answered. The email taken away: its answers gone, the words it
        # refused with them.
        names = [name for name, _ in record_of(tests)]
        hometown = names.index("hometown")
        def added(facts):
            after = record_line(facts, "hometown")
            return facts.replace(after, after + '    ("qq", 12, "QQ号"),\n')

        for case, change, want, want_names in (
                ("a new field", added,
                 lambda words: {**words, "qq": b"qq"} if "hometown" in words
                 else words,
                 names[:hometown + 1] + ["qq"] + names[hometown + 1:]),
                ("a removed field",
                 lambda facts: facts.replace(record_line(facts, "email"), ""),
                 lambda words: {k: v for k, v in words.items() if k != "email"},
                 [name for name in names if name != "email"])):
            got_names, wrong = record_changed(fresh(), change, want)
            expect(got_names == want_names,
                   "%s: fields.txt names %s" % (case, got_names))
            expect(not wrong, "%s: %s" % (case, "; ".join(wrong)))
    for failure in failures:
        print("FAIL:", failure[:2000])
    print("regen check: %d passed, %d failed"
          % (checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
