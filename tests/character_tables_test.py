"""scripts/character-tables --check FILE: passes on the table this Python
makes, fails naming the file on one a run out of date, and skips (77) only
for a table made from another version of Unicode, which no fault of either
explains. Without a FILE it checks io/character_tables.inc, the
characters.tables test."""
import pathlib
import re
import runpy
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / "scripts" / "character-tables"


def check(text):
    with tempfile.NamedTemporaryFile("w", suffix=".inc", delete=False) as table:
        table.write(text)
    try:
        done = subprocess.run([sys.executable, "-B", str(SCRIPT), "--check",
                               table.name], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr, pathlib.Path(table.name).name
    finally:
        pathlib.Path(table.name).unlink()


def main():
    made = runpy.run_path(str(SCRIPT), run_name="character_tables")["text"]()
    stale = made.replace("    {0x", "    {0x1", 1)
    other = re.sub(r"(Unicode\n// )\S+('s data)", r"\g<1>0.0.0\2", made, 1)
    assert stale != made and other != made, "the table's form changed"
    failures = []
    for what, text, status in (("this Python's own table", made, 0),
                               ("a table a run out of date", stale, 1),
                               ("a table of another Unicode", other, 77)):
        got, said, name = check(text)
        if got != status or (status == 1 and name not in said):
            failures.append("%s: exit status %d, want %d: %s"
                            % (what, got, status, said.strip()))
    for failure in failures:
        print("FAIL:", failure)
    print("character tables check: %d passed, %d failed"
          % (3 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
