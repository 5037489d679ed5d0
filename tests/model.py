"""A model of the whole dialogue, written from the agreed wording and rules on
its own, apart from the C++ sources: what the program must print for given
typed bytes, in either edition. The random dialogue test compares the
programs with it; the transcripts under dialogue/ were written with it and
checked by eye.
"""

import subprocess

SEPARATOR = "=" * 54 + "\n"

SHARED = {
    "choice": "请输入功能序号以开启操作：",
    "wrong": "输入错误，请重新输入！\n",
    "bye": "程序结束！\n",
    "pause": "按回车键继续",
    "not_found": "查无此人！",
    "none": "无任何联系人信息！",
    "full": "通讯录已满（最多30位联系人），无法增加！",
    "ask_new": "请输入联系人信息：",
    "ask_again": "请重新输入联系人信息：",
    "find": "请输入欲查找的联系人姓名：",
    "delete": "请输入欲删除的联系人姓名：",
    "change": "请输入欲修改的联系人姓名：",
}

EDITIONS = {
    "main": {
        "menu": ["1\t增加新联系人", "2\t按输入姓名查找联系人", "3\t输入姓名删除联系人",
                 "4\t输入姓名修改联系人", "5\t显示所有联系人"],
        "phones": ["电话1", "电话2"],
    },
    "early": {
        "menu": ["1\t新增联系人", "2\t按姓名查找联系人", "3\t按姓名删除联系人",
                 "4\t按姓名修改联系人", "5\t列出所有联系人信息"],
        "phones": ["手机号码", "家庭电话"],
    },
}

WHITE = b" \t\n\v\f\r\0"
TABLE_SIZE = 30
INT_MIN, INT_MAX = -2**31, 2**31 - 1


def is_digit(byte: bytes) -> bool:
    return len(byte) == 1 and byte in b"0123456789"


class EndOfInput(Exception):
    pass


class Dialogue:
    def __init__(self, typed: bytes, edition: str):
        self.typed = typed
        self.at = 0
        self.out = bytearray()
        ed = EDITIONS[edition]
        # (label, width) of the five fields, in order.
        self.fields = [("姓名", 10), ("籍贯", 10), ("电子邮箱", 10),
                       (ed["phones"][0], 13), (ed["phones"][1], 13)]
        self.menu = (SEPARATOR + "\n" + "序号\t功能详情\n"
                     + "".join(line + "\n" for line in ed["menu"])
                     + "6\t退出\n" + "\n" + SEPARATOR + "\n")
        self.header = "\t\t".join(label for label, _ in self.fields) + "\n"
        self.book = []  # lists of five byte strings
        # Whether a pause took a byte of a Chinese character: the pause takes
        # bytes, so there a UTF-8 console, whose characters have more of
        # them, goes another way than the GBK one.
        self.pause_took_text = False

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
        value = int(self.typed[start:self.at])
        if not INT_MIN <= value <= INT_MAX:
            self.rest_of_word()
            return 0
        return value

    def field(self, index):
        label, width = self.fields[index]
        while True:
            self.say(label + "：")
            w = self.word()
            if len(w) < width:
                return w
            n = width - 1
            self.say("%s最长%d个字节（%d个汉字），请重新输入！\n" % (label, n, n // 2))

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
        contact = [self.field(i) for i in range(5)]
        self.book.append(contact)
        self.say("\n")

    def ask(self, key):
        self.say(SHARED[key])
        name = self.word()
        self.say("\n")
        return name, self.find(name)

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
            self.say("联系人".encode("gbk") + name + "已删除！\n".encode("gbk"))
        self.say("\n")

    def change(self):
        name, at = self.ask("change")
        if at == -1:
            self.say(SHARED["not_found"] + "\n")
        else:
            contact = self.book[at]
            self.say(SHARED["ask_again"] + "\n")
            self.say("姓名：".encode("gbk") + contact[0] + b"\n")
            for i in range(1, 5):
                contact[i] = self.field(i)
            self.say("联系人".encode("gbk") + name + "信息已修改！\n".encode("gbk"))
        self.say("\n")

    def list_all(self):
        if not self.book:
            self.say(SHARED["none"] + "\n")
        else:
            self.say(self.header)
            for contact in self.book:
                self.row(contact)
        self.say("\n")

    def run_splits_text(self):
        """Runs the dialogue; True if a pause took a byte of a Chinese
        character."""
        self.run()
        return self.pause_took_text

    def run(self):
        commands = {1: self.add, 2: self.lookup, 3: self.delete,
                    4: self.change, 5: self.list_all}
        try:
            while True:
                self.say(self.menu)
                self.say(SHARED["choice"])
                choice = self.number()
                self.say("\n" + SEPARATOR + "\n")
                if choice == 6:
                    self.say(SHARED["bye"] + "\n")
                    return bytes(self.out)
                if choice in commands:
                    commands[choice]()
                else:
                    self.say(SHARED["wrong"] + "\n")
                self.say(SHARED["pause"] + "\n")
                taken = [self.getc(), self.getc()]
                if max(taken) >= 0x80:
                    self.pause_took_text = True
        except EndOfInput:
            self.say("\n")
            return bytes(self.out)


def expected_output(typed: bytes, edition: str) -> bytes:
    return Dialogue(typed, edition).run()


def for_console(gbk: bytes, console: str) -> bytes:
    """`gbk` as a console that speaks `console` (GBK or UTF-8) types or shows
    it: for UTF-8, converted by iconv(1), as the transcripts are. Raises
    ValueError for bytes with no UTF-8 form."""
    if console == "GBK":
        return gbk
    done = subprocess.run(["iconv", "-f", "GBK", "-t", "UTF-8"], input=gbk,
                          capture_output=True)
    if done.returncode != 0:
        raise ValueError("no UTF-8 form")
    return done.stdout


if __name__ == "__main__":
    import sys
    sys.stdout.buffer.write(expected_output(sys.stdin.buffer.read(), sys.argv[1]))
