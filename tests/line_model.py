"""The line editor as the terminal tests expect it, written on its own from
readline's keys: the line and cursor that keys make (Model), each character
as wide as Unicode has it (East Asian Wide and Fullwidth two columns,
ambiguous ones one), the rows that a prompt and its line take at a width
(layout), and Tab's listing (listing)."""
import unicodedata


def width(ch):
    if unicodedata.east_asian_width(ch) in "WF":
        return 2
    return 1


def is_word(ch):
    if ch.isascii():
        return ch.isalnum()
    return unicodedata.category(ch)[0] not in "PSZ"


class Model:
    """The line as readline's keys edit it. type() takes a character, or a
    key by the name KEYS gives it."""

    def __init__(self):
        self.line = []
        self.cursor = 0
        self.ring = []
        self.undo = []
        self.last = None
        self.yank_from = 0

    def remember(self):
        self.undo.append((list(self.line), self.cursor))

    def kill(self, start, end):
        if start == end:
            return
        self.remember()
        text = self.line[start:end]
        if self.last == "kill" and self.ring:
            if start == self.cursor:
                self.ring[-1] = self.ring[-1] + text
            else:
                self.ring[-1] = text + self.ring[-1]
        else:
            self.ring.append(text)
        del self.line[start:end]
        self.cursor = start
        self.last = "kill"

    def word_end(self, at):
        while at < len(self.line) and not is_word(self.line[at]):
            at += 1
        while at < len(self.line) and is_word(self.line[at]):
            at += 1
        return at

    def word_start(self, at):
        while at > 0 and not is_word(self.line[at - 1]):
            at -= 1
        while at > 0 and is_word(self.line[at - 1]):
            at -= 1
        return at

    def type(self, key):
        last, self.last = self.last, None
        line, at = self.line, self.cursor
        if len(key) == 1:
            if last != "insert":
                self.remember()
            line.insert(at, key)
            self.cursor += 1
            self.last = "insert"
        elif key == "left":
            self.cursor = max(0, at - 1)
        elif key == "right":
            self.cursor = min(len(line), at + 1)
        elif key == "home":
            self.cursor = 0
        elif key == "end":
            self.cursor = len(line)
        elif key == "word-left":
            self.cursor = self.word_start(at)
        elif key == "word-right":
            self.cursor = self.word_end(at)
        elif key == "backspace":
            if at > 0:
                self.remember()
                del line[at - 1]
                self.cursor -= 1
        elif key == "delete":
            if at < len(line):
                self.remember()
                del line[at]
        elif key.startswith("kill"):
            start, end = at, at
            if key == "kill-end":
                end = len(line)
            elif key == "kill-start":
                start = 0
            elif key == "kill-word":
                end = self.word_end(at)
            elif key == "kill-word-back":
                start = self.word_start(at)
            else:  # back to a space
                while start > 0 and line[start - 1] == " ":
                    start -= 1
                while start > 0 and line[start - 1] != " ":
                    start -= 1
            if last == "kill":
                self.last = "kill"
            self.kill(start, end)
        elif key == "yank":
            if self.ring:
                self.remember()
                self.yank_from = at
                line[at:at] = self.ring[-1]
                self.cursor += len(self.ring[-1])
                self.last = "yank"
        elif key == "transpose":
            if at > 0 and len(line) > 1:
                second = at - 1 if at == len(line) else at
                self.remember()
                line[second - 1], line[second] = line[second], line[second - 1]
                self.cursor = second + 1
        elif key == "undo":
            if self.undo:
                self.line, self.cursor = self.undo.pop()
        else:
            raise ValueError("no key %r in the model" % key)


# The keys the model knows, as tmux's send-keys names them, with the model's
# name; and the bytes a terminal sends for some, for a test that types them.
KEYS = {
    "Left": "left", "Right": "right", "Home": "home", "End": "end",
    "BSpace": "backspace", "DC": "delete", "C-a": "home", "C-e": "end",
    "C-b": "left", "C-f": "right", "C-k": "kill-end", "C-u": "kill-start",
    "C-w": "kill-space", "C-t": "transpose", "M-b": "word-left",
    "M-f": "word-right", "M-d": "kill-word", "M-BSpace": "kill-word-back",
    "C-y": "yank", "C-_": "undo", "C-Left": "word-left",
    "C-Right": "word-right",
}
BYTES = {"Left": b"\x1b[D", "Right": b"\x1b[C", "C-a": b"\x01", "C-e": b"\x05",
         "BSpace": b"\x7f", "DC": b"\x1b[3~"}

# What the random runs type as text.
TEXT = list("abcxyz019 ,.-") + ["张", "三", "李", "，", "。", "·", "ā", "α"]


def layout(prompt, line, cursor, columns):
    """The rows that `prompt` and `line` take on a screen `columns` wide, and
    the cursor's (row, column) as it stands on line[cursor]."""
    rows, row, column, place = [""], 0, 0, None
    text = list(prompt) + line
    for i, ch in enumerate(text):
        w = width(ch)
        if column + w > columns:
            rows.append("")
            row, column = row + 1, 0
        if i == len(prompt) + cursor:
            place = (row, column)
        rows[row] += ch
        column += w
        if column == columns:
            rows.append("")
            row, column = row + 1, 0
    if place is None:
        place = (row, column)
    rows = [r.rstrip(" ") for r in rows]
    while len(rows) > 1 and rows[-1] == "" and place[0] < len(rows) - 1:
        rows.pop()
    return rows, place


def listing(words, columns):
    """Tab's listing of `words` at `columns`: two spaces between."""
    rows, column = [""], 0
    for word in words:
        w = sum(width(ch) for ch in word)
        if column > 0 and column + 2 + w > columns:
            rows.append("")
            column = 0
        elif column > 0:
            rows[-1] += "  "
            column += 2
        rows[-1] += word
        column += w
    return rows
