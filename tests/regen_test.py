"""regen.py's check fails, naming the file, when a committed expected output
differs from the model's or is missing; and passes on the committed ones. It
runs on a copy of the transcripts, so the tree is left as it was."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent


def check(tests):
    done = subprocess.run([sys.executable, "-B", str(tests / "regen.py"), "--check"],
                          capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        tests = pathlib.Path(scratch) / "tests"
        shutil.copytree(HERE, tests, ignore=shutil.ignore_patterns("__pycache__"))
        status, _ = check(tests)
        if status != 0:
            failures.append("the committed outputs fail the check")
        output = tests / "dialogue" / "pause.addrbook.out"
        kept = output.read_bytes()
        output.write_bytes(kept.replace(b"\n", b"\r\n", 1))
        status, said = check(tests)
        if status == 0 or output.name not in said:
            failures.append("a changed output passes the check")
        output.unlink()
        status, said = check(tests)
        if status == 0 or output.name not in said:
            failures.append("a missing output passes the check")
    for failure in failures:
        print("FAIL:", failure)
    print("regen check: %d passed, %d failed" % (3 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
