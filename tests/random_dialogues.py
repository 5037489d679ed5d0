"""Runs both programs on random dialogues and compares every byte they print
with the model.
Usage: random_dialogues.py ADDRBOOK ADDRBOOK_EARLY [COUNT] [SEED] [GBK|UTF-8]
The last names the programs' console: for UTF-8 each dialogue is typed, and
the model's output expected, converted to UTF-8. A dialogue with no UTF-8
form (cut inside a character), or one whose pause takes a byte of a Chinese
character, where the two consoles part ways, is drawn again.
A mismatch leaves its input in the working folder as random-failure-N.in.
"""
import random
import subprocess
import sys

from facts import ADD, CHANGE, COMMANDS, DELETE, FIELDS, FIND, QUIT, WRONG_CHOICE, choice
from model import Dialogue, expected_output, for_console

ZHANG_SAN = "张三".encode("gbk")
NAMES = [b"wang", b"Wang", b"wan", b"li", b"a", ZHANG_SAN, "李四".encode("gbk"),
         b"abcdefghi", b"abcdefghij", "王五赵六钱".encode("gbk"),
         "赵六钱七".encode("gbk") + b"x"]
# Control characters, a byte GBK never has and a lead byte that may go
# without its trail.
NOT_TEXT = [0x01, 0x08, 0x1b, 0x7f, 0xff, 0x81]
# Every command, then wrong choices and other ways to type one.
CHOICES = [choice(n) for n in COMMANDS] + [
    b"0", b"-1", choice(WRONG_CHOICE), b"100", b"abc", b"+", b"-",
    b"99999999999", b"+%d" % DELETE, "五".encode("gbk"), b"%dx" % CHANGE]


def random_text(rng):
    """A field word: ASCII, Chinese or both, sometimes too long for its field,
    now and then with a byte that makes it no text."""
    out = b""
    for _ in range(rng.choice([1, 2, 3, 4, 5, 6, 7, 8])):
        if rng.random() < 0.03:
            out += bytes([rng.choice(NOT_TEXT)])
        elif rng.random() < 0.4:
            out += bytes([rng.randint(0xb0, 0xd7), rng.randint(0xa1, 0xfe)])
        else:
            out += bytes([rng.randint(0x21, 0x7e)])
    return out


def dialogue(rng):
    eol = b"\r\n" if rng.random() < 0.1 else b"\n"
    adds = rng.random() < 0.3  # some dialogues fill the table
    parts = []
    for _ in range(rng.randint(1, 80)):
        picked = choice(ADD) if adds and rng.random() < 0.6 else rng.choice(CHOICES)
        parts.append(picked + eol)
        details = [random_text(rng) for _ in FIELDS[1:]]
        words = []
        if picked == choice(ADD):
            words = [rng.choice(NAMES)] + details
        elif picked in (choice(FIND), choice(DELETE), choice(CHANGE), b"+%d" % DELETE):
            words = [rng.choice(NAMES)]
            if picked == choice(CHANGE):
                words += details
        # Over-long words are asked again: a few spares keep the dialogue going.
        words += [random_text(rng)[:6] for _ in range(rng.choice([0, 0, 1, 2]))]
        sep = b" " if rng.random() < 0.2 else eol
        if words:
            parts.append(sep.join(words) + eol)
        parts.append(eol)  # the Enter that ends the pause
    if rng.random() < 0.7:
        parts.append(choice(QUIT) + eol)
    typed = b"".join(parts)
    if rng.random() < 0.15:
        typed = typed[:rng.randint(0, len(typed))]
    return typed


def main():
    programs = {"main": sys.argv[1], "early": sys.argv[2]}
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 20261222)
    console = sys.argv[5] if len(sys.argv) > 5 else "GBK"
    failures = 0
    for n in range(count):
        while True:
            typed = dialogue(rng)
            try:
                console_typed = for_console(typed, console)
            except ValueError:
                continue
            if console == "GBK" or not Dialogue(typed, "main").run_splits_text():
                break
        for edition, program in programs.items():
            got = subprocess.run([program], input=console_typed,
                                 capture_output=True, timeout=20)
            want = for_console(expected_output(typed, edition), console)
            if got.returncode != 0 or got.stdout != want:
                failures += 1
                at = next((i for i, (a, b) in enumerate(zip(got.stdout, want))
                           if a != b), min(len(got.stdout), len(want)))
                name = "random-failure-%d.in" % n
                with open(name, "wb") as f:
                    f.write(console_typed)
                print("%s %s: exit %d, output differs from byte %d (input in %s)"
                      % (edition, n, got.returncode, at, name))
    print("random dialogues: %d passed, %d failed" % (2 * count - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
