"""Runs both programs on random dialogues and compares every byte they print
with the model.
Usage: random_dialogues.py ADDRBOOK ADDRBOOK_EARLY [COUNT] [SEED] [GBK|UTF-8]
The last names the programs' console: for UTF-8 each dialogue is drawn in
GBK, whole characters only, converted to UTF-8 and then perhaps cut short
anywhere, even inside a character; the model reads it as a UTF-8 console
does.
A mismatch leaves its input in the working folder as random-failure-N.in.
"""
import random
import subprocess
import sys

from facts import ADD, CHANGE, COMMANDS, DELETE, FIELDS, FIND, QUIT, WRONG_CHOICE, choice
from model import expected_output, for_console

ZHANG_SAN = "张三".encode("gbk")
NAMES = [b"wang", b"Wang", b"wan", b"li", b"a", ZHANG_SAN, "李四".encode("gbk"),
         b"abcdefghi", b"abcdefghij", "王五赵六钱".encode("gbk"),
         "赵六钱七".encode("gbk") + b"x"]
# Control characters, which a UTF-8 console types as they are; on a GBK
# console also a byte GBK never has and a lead byte that may go without its
# trail.
NOT_TEXT = {"UTF-8": [0x01, 0x08, 0x1b, 0x7f]}
NOT_TEXT["GBK"] = NOT_TEXT["UTF-8"] + [0xff, 0x81]
# Every command, then wrong choices and other ways to type one.
CHOICES = [choice(n) for n in COMMANDS] + [
    b"0", b"-1", choice(WRONG_CHOICE), b"100", b"abc", b"+", b"-",
    b"99999999999", b"+%d" % DELETE, "五".encode("gbk"), b"%dx" % CHANGE]


def random_text(rng, console):
    """A field word: ASCII, Chinese or both, sometimes too long for its field,
    now and then with a byte that makes it no text."""
    out = b""
    for _ in range(rng.choice([1, 2, 3, 4, 5, 6, 7, 8])):
        if rng.random() < 0.03:
            out += bytes([rng.choice(NOT_TEXT[console])])
        elif rng.random() < 0.4:
            # GB2312's rows of characters, all of them assigned.
            out += bytes([rng.randint(0xb0, 0xd6), rng.randint(0xa1, 0xfe)])
        else:
            out += bytes([rng.randint(0x21, 0x7e)])
    return out


def cut(word, size, console):
    """The first `size` bytes of `word`. A GBK console may have a character
    cut in two; a UTF-8 console cannot type half a character, so there the
    cut keeps whole ones."""
    if console == "GBK":
        return word[:size]
    at = 0
    while at < len(word):
        step = 2 if word[at] >= 0x81 else 1
        if at + step > size:
            break
        at += step
    return word[:at]


def dialogue(rng, console):
    """What is typed, in the console's encoding."""
    eol = b"\r\n" if rng.random() < 0.1 else b"\n"
    adds = rng.random() < 0.3  # some dialogues fill the table
    parts = []
    for _ in range(rng.randint(1, 80)):
        picked = choice(ADD) if adds and rng.random() < 0.6 else rng.choice(CHOICES)
        parts.append(picked + eol)
        words = []
        if picked in (choice(ADD), choice(FIND), choice(DELETE), choice(CHANGE),
                      b"+%d" % DELETE):
            words = [rng.choice(NAMES)]
        if picked in (choice(ADD), choice(CHANGE)):
            words += [random_text(rng, console) for _ in FIELDS[1:]]
        # Over-long words are asked again: a few spares keep the dialogue going.
        words += [cut(random_text(rng, console), 6, console)
                  for _ in range(rng.choice([0, 0, 1, 2]))]
        sep = b" " if rng.random() < 0.2 else eol
        if words:
            parts.append(sep.join(words) + eol)
        parts.append(eol)  # the Enter that ends the pause
    if rng.random() < 0.7:
        parts.append(choice(QUIT) + eol)
    typed = for_console(b"".join(parts), console)
    if rng.random() < 0.15:
        typed = typed[:rng.randint(0, len(typed))]
    return typed


# Dialogues at the edges of the rules, before the random ones: a choice of
# thousands of digits; and for a UTF-8 console, pauses given characters of
# two, three and four bytes, taken whole (no continuation byte left for the
# menu), bytes that start no character, or start one and are cut short, each
# taken alone, and continuation bytes of forms that are no UTF-8, taken as
# announced.
EDGES = {"GBK": [b"1" * 5000 + b"\n\n6\n"]}
EDGES["UTF-8"] = EDGES["GBK"] + [
    b"5\n" + pause + b"\n5\n\n6\n" for pause in (
        "·".encode(), "张".encode(), "😀".encode(),
        b"\xc0", b"\xc1\x80", b"\xf5\x80\x80", b"\xff", b"\xf8\x88\x80\x80",
        b"\x80", b"\xc2", b"\xe0\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
        b"\xe5\xbc")]


def main():
    programs = {"main": sys.argv[1], "early": sys.argv[2]}
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 20261222)
    console = sys.argv[5] if len(sys.argv) > 5 else "GBK"
    failures = 0
    edges = EDGES[console]
    for n in range(len(edges) + count):
        typed = edges[n] if n < len(edges) else dialogue(rng, console)
        for edition, program in programs.items():
            got = subprocess.run([program], input=typed,
                                 capture_output=True, timeout=20)
            want = expected_output(typed, edition, console)
            if got.returncode != 0 or got.stdout != want:
                failures += 1
                at = next((i for i, (a, b) in enumerate(zip(got.stdout, want))
                           if a != b), min(len(got.stdout), len(want)))
                name = "random-failure-%d.in" % n
                with open(name, "wb") as f:
                    f.write(typed)
                print("%s %s: exit %d, output differs from byte %d (input in %s)"
                      % (edition, n, got.returncode, at, name))
    print("random dialogues: %d passed, %d failed"
          % (2 * (len(edges) + count) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
