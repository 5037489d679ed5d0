"""A model of the whole dialogue, written from the agreed wording and rules on
its own, apart from the C++ sources: what the program must print for given
typed bytes, in either edition, on a GBK or a UTF-8 console. The random
dialogue test compares the programs with it; the transcripts under dialogue/
were written with it and checked by eye.
"""

from facts import (ADD, CHANGE, DELETE, EDITIONS, FIND, INT_MAX, INT_MIN,
                   LIST, NAMES, QUIT, REFUSALS, SEPARATOR, SHARED, TABLE_SIZE,
                   WHITE, WIDTHS, text_problem)


def is_digit(byte: bytes) -> bool:
    return len(byte) == 1 and byte in b"0123456789"


class EndOfInput(Exception):
    pass


class Dialogue:
    """The dialogue over `typed`. `record`, a list of (name, width), is the
    record's fields as facts.py has them unless given: regen.py reads the
    transcripts' inputs with the record they were typed for. `answers` gathers,
    for each contact added or changed, {field name: (start, end)} of what each
    field took: from its first word, with the words it refused and the rest
    of their lines, to the end of the word it kept."""

    def __init__(self, typed: bytes, edition: str, console: str = "GBK",
                 record=None):
        self.typed = typed
        self.console = console
        self.at = 0
        self.out = bytearray()
        ed = EDITIONS[edition]
        record = record or list(zip(NAMES, WIDTHS))
        # (label, width) of the fields, in order; an unknown field's label is
        # its name.
        labels = dict(zip(NAMES, ed["labels"]))
        self.fields = [(labels.get(name, name), width)
                       for name, width in record]
        self.names = [name for name, _ in record]
        # The most bytes of GBK a word is kept for: the widest field's text.
        # A word typed on a UTF-8 console in more than three times as many
        # bytes is too long whatever it holds, and is not converted.
        self.kept = max(width for _, width in record) - 1
        self.answers = []
        self.menu = (SEPARATOR + "\n" + SHARED["menu_head"] + "\n"
                     + "".join(line + "\n" for line in ed["menu"])
                     + "%d\t%s\n" % (QUIT, SHARED["quit"]) + "\n"
                     + SEPARATOR + "\n")
        self.header = "\t\t".join(label for label, _ in self.fields) + "\n"
        self.book = []  # lists of five GBK byte strings

    def say(self, text):
        self.out += text.encode("gbk") if isinstance(text, str) else text

    def getc(self):
        if self.at >= len(self.typed):
            raise EndOfInput
        self.at += 1
        return self.typed[self.at - 1]

    def peek(self):
        return self.typed[self.at] if self.at < len(self.typed) else None

    def skip_white(self):
        while self.peek() is not None and self.peek() in WHITE:
            self.at += 1
        if self.peek() is None:
            raise EndOfInput

    def rest_of_word(self):
        start = self.at
        while self.peek() is not None and self.peek() not in WHITE:
            self.at += 1
        return self.typed[start:self.at]

    def word(self):
        self.skip_white()
        return self.rest_of_word()

    def decoded(self, typed):
        """The GBK form of a word typed, and why it is no text (a key of
        REFUSALS), or None."""
        gbk = typed
        if self.console == "UTF-8" and len(typed) <= 3 * self.kept:
            try:
                text = typed.decode("utf-8")
            except UnicodeDecodeError:
                return typed, "not_utf8"
            try:
                gbk = text.encode("gbk")
            except UnicodeEncodeError:
                return typed, "no_gbk"
        # A word longer than any field is too long, whatever it holds.
        return gbk, text_problem(gbk) if len(gbk) <= self.kept else None

    def number(self):
        self.skip_white()
        start = self.at
        c = self.peek()
        if c in b"+-" and is_digit(self.typed[self.at + 1:self.at + 2]):
            self.at += 1
        digits = self.at
        while is_digit(self.typed[self.at:self.at + 1]):
            self.at += 1
        if self.at == digits:
            self.rest_of_word()
            return 0
        # More digits than an int has, leading zeros aside, are too big:
        # Python would not even convert thousands of them.
        if len(self.typed[digits:self.at].lstrip(b"0")) > 10:
            return 0
        value = int(self.typed[start:self.at])
        # Too big for an int is a wrong choice; what follows the digits is
        # left for the next read, as after any number.
        return value if INT_MIN <= value <= INT_MAX else 0

    def rest_of_line(self):
        """A refused word takes its line with it, its line feed included."""
        while self.getc() != ord("\n"):
            pass

    def pause(self):
        """Two bytes as a GBK console types them: the line end left by the
        last read, then the Enter. A UTF-8 console's characters beyond ASCII
        are taken whole, each counting as its two bytes of GBK."""
        taken = 0
        while taken < 2:
            first = self.getc()
            if self.console == "GBK" or first < 0x80:
                taken += 1
                continue
            # The continuation bytes its first byte announces, as far as
            # they come; a byte that starts no character (0x80 to 0xC1, 0xF5
            # to 0xFF) is one alone.
            more = 3 if 0xf0 <= first <= 0xf4 else 2 if 0xe0 <= first <= 0xef \
                else 1 if 0xc2 <= first <= 0xdf else 0
            while more and self.peek() is not None and 0x80 <= self.peek() <= 0xbf:
                self.at += 1
                more -= 1
            taken += 2

    def field(self, index):
        label, width = self.fields[index]
        first = None
        while True:
            self.say(label + SHARED["colon"])
            typed = self.word()
            if first is None:
                first = self.at - len(typed)
            w, problem = self.decoded(typed)
            if not problem and len(w) < width:
                self.answers[-1][self.names[index]] = (first, self.at)
                return w
            if problem:
                self.say(label + REFUSALS[problem])
            else:
                n = width - 1
                self.say(label + SHARED["too_long"] % (n, n // 2) + "\n")
            self.rest_of_line()

    def row(self, contact):
        self.say(b"\t\t".join(contact) + b"\n")

    def find(self, name):
        found = -1
        for i, contact in enumerate(self.book):
            if contact[0] == name:
                found = i
        return found

    def add(self):
        if len(self.book) == TABLE_SIZE:
            self.say(SHARED["full"] + "\n\n")
            return
        self.say(SHARED["ask_new"] + "\n")
        self.answers.append({})
        contact = [self.field(i) for i in range(len(self.fields))]
        self.book.append(contact)
        self.say("\n")

    def ask(self, key):
        self.say(SHARED[key])
        name, problem = self.decoded(self.word())
        self.say("\n")
        return name, -1 if problem else self.find(name)

    def lookup(self):
        _, at = self.ask("find")
        if at == -1:
            self.say(SHARED["not_found"] + "\n")
        else:
            self.say(self.header)
            self.row(self.book[at])
        self.say("\n")

    def delete(self):
        name, at = self.ask("delete")
        if at == -1:
            self.say(SHARED["not_found"] + "\n")
        else:
            del self.book[at]
            self.say(SHARED["contact"])
            self.say(name)
            self.say(SHARED["deleted"] + "\n")
        self.say("\n")

    def change(self):
        name, at = self.ask("change")
        if at == -1:
            self.say(SHARED["not_found"] + "\n")
        else:
            contact = self.book[at]
            self.say(SHARED["ask_again"] + "\n")
            self.say(self.fields[0][0] + SHARED["colon"])
            self.say(contact[0] + b"\n")
            self.answers.append({})
            for i in range(1, len(self.fields)):
                contact[i] = self.field(i)
            self.say(SHARED["contact"])
            self.say(name)
            self.say(SHARED["changed"] + "\n")
        self.say("\n")

    def list_all(self):
        if not self.book:
            self.say(SHARED["none"] + "\n")
        else:
            self.say(self.header)
            for contact in self.book:
                self.row(contact)
        self.say("\n")

    def run(self):
        commands = {ADD: self.add, FIND: self.lookup, DELETE: self.delete,
                    CHANGE: self.change, LIST: self.list_all}
        try:
            while True:
                self.say(self.menu)
                self.say(SHARED["choice"])
                choice = self.number()
                self.say("\n" + SEPARATOR + "\n")
                if choice == QUIT:
                    self.say(SHARED["bye"] + "\n")
                    return bytes(self.out)
                if choice in commands:
                    commands[choice]()
                else:
                    self.say(SHARED["wrong"] + "\n")
                self.say(SHARED["pause"] + "\n")
                self.pause()
        except EndOfInput:
            self.say("\n")
            return bytes(self.out)


def expected_output(typed: bytes, edition: str, console: str = "GBK") -> bytes:
    """What a program for `console` prints when `typed`, bytes in the
    console's encoding, are typed."""
    return for_console(Dialogue(typed, edition, console).run(), console)


def for_console(gbk: bytes, console: str) -> bytes:
    """`gbk` as a console that speaks `console` (GBK or UTF-8) types or shows
    it. Raises ValueError for bytes with no UTF-8 form. Python's GBK codec
    converts as iconv(1) does, which converts the transcripts: the two agree
    on every byte pair that GBK has and on every one it lacks."""
    if console == "GBK":
        return gbk
    return gbk.decode("gbk").encode("utf-8")


if __name__ == "__main__":
    import sys
    sys.stdout.buffer.write(expected_output(sys.stdin.buffer.read(), *sys.argv[1:3]))
