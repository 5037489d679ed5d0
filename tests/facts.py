"""The dialogue's facts, for the tests and the benchmark: the menu's choices,
a contact's fields with their widths and labels, the table's size, what
separates words, and every text, the error lines' too. With the model
(model.py), which says how the dialogue goes, this is where the tests know
the dialogue: the others take their texts from here. The C++ sources state
them on their own; these are what the tests hold the programs to.

For the shell scripts, in UTF-8: `python3 facts.py NAME` prints SHARED[NAME]
(or, for an error line's reason, REASONS[NAME]); `python3 facts.py --shell
[EDITION]` prints shell assignments of those and of the edition's texts.
"""

# The menu's choices, and the number the tests type as a wrong one.
ADD, FIND, DELETE, CHANGE, LIST, QUIT = 1, 2, 3, 4, 5, 6
COMMANDS = (ADD, FIND, DELETE, CHANGE, LIST)
WRONG_CHOICE = 7

TABLE_SIZE = 30

# The contact record: its fields in order, each with what the tests call it,
# its width in bytes (a field holds one byte less of text, the last going to
# its terminator) and its label, the same in both editions or (main, early).
# The label heads the field's column in the listing and, with a colon, is its
# prompt. The first field is the name. Everything the tests know of the
# record comes from here; tests/dialogue/fields.txt is the record that the
# transcripts' inputs answer, which regen.py brings up to this one.
FIELDS = [
    ("name", 10, "姓名"),
    ("hometown", 10, "籍贯"),
    ("email", 10, "电子邮箱"),
    ("phone1", 13, ("电话1", "手机号码")),
    ("phone2", 13, ("电话2", "家庭电话")),
]
NAMES = [name for name, _, _ in FIELDS]
WIDTHS = [width for _, width, _ in FIELDS]


def labels(edition):
    """The fields' labels in `edition` ("main" or "early"), in order."""
    return [label if isinstance(label, str) else label[edition == "early"]
            for _, _, label in FIELDS]


def contact(*words: bytes) -> list:
    """A contact's words, one for each field: `words` for the first fields,
    then, for each field they leave, the field's own name cut to fit it."""
    return list(words) + [name[:width - 1].encode()
                          for name, width, _ in FIELDS[len(words):]]

# What separates words: white space and the NUL byte.
WHITE = b" \t\n\v\f\r\0"

# A field holds text only: well-formed GBK (a lead byte and its trail, or one
# byte below 0x81 that is no control character). The other bytes
# below 0x20 separate words. Refused words are answered after the field's
# label with one of REFUSALS.
LEAD = range(0x81, 0xff)
TRAIL = set(range(0x40, 0x7f)) | set(range(0x80, 0xff))
CONTROL = set(range(0x01, 0x09)) | set(range(0x0e, 0x20)) | {0x7f}
REFUSALS = {
    "broken": "不是有效的GBK文字，请重新输入！\n",
    "control": "含有控制字符，请重新输入！\n",
    # A UTF-8 console's: a word that is not UTF-8, or has a character that
    # GBK cannot hold.
    "not_utf8": "不是有效的UTF-8文字，请重新输入！\n",
    "no_gbk": "含有GBK无法表示的字符，请重新输入！\n",
}


def text_problem(gbk: bytes):
    """Why the GBK bytes `gbk` are no text a field may hold: "broken",
    "control", or None for text."""
    at = 0
    while at < len(gbk):
        byte = gbk[at]
        if byte in LEAD:
            if at + 1 == len(gbk) or gbk[at + 1] not in TRAIL:
                return "broken"
            at += 2
            continue
        if byte == 0xff:
            return "broken"
        if byte in CONTROL:
            return "control"
        at += 1
    return None


INT_MIN, INT_MAX = -2**31, 2**31 - 1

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
    "menu_head": "序号\t功能详情",
    "quit": "退出",
    "colon": "：",
    # A word too long for its field: after the field's label, with the most
    # bytes it holds and the Chinese characters that come to.
    "too_long": "最长%d个字节（%d个汉字），请重新输入！",
    "contact": "联系人",
    "deleted": "已删除！",
    "changed": "信息已修改！",
    # The error lines, after the program's name and ": ", and before the
    # reason.
    "cannot_read": "无法读取标准输入：",
    "cannot_write": "无法写入标准输出：",
    "cannot_convert": "无法在GBK与UTF-8之间转换：",
}

# The reasons the error lines give, as Chinese-language systems word them.
REASONS = {
    "ENOSPC": "设备上没有空间",
    "EPIPE": "断开的管道",
    "EIO": "输入/输出错误",
    "EBADF": "错误的文件描述符",
    "EISDIR": "是一个目录",
    "EFBIG": "文件过大",
    "ENOMEM": "无法分配内存",
    "EINVAL": "无效的参数",
}

EDITIONS = {
    "main": {
        "menu": ["1\t增加新联系人", "2\t按输入姓名查找联系人", "3\t输入姓名删除联系人",
                 "4\t输入姓名修改联系人", "5\t显示所有联系人"],
        "labels": labels("main"),
    },
    "early": {
        "menu": ["1\t新增联系人", "2\t按姓名查找联系人", "3\t按姓名删除联系人",
                 "4\t按姓名修改联系人", "5\t列出所有联系人信息"],
        "labels": labels("early"),
    },
}


def choice(number: int) -> bytes:
    """A choice as typed."""
    return b"%d" % number


def command(number: int, *words: bytes, eol: bytes = b"\n") -> bytes:
    """A choice and the words it asks for, a line each, then the Enter that
    ends the pause (none after QUIT)."""
    lines = [choice(number)] + list(words)
    return eol.join(lines) + eol + (b"" if number == QUIT else eol)


def shell(edition):
    """The texts a shell script looks for on the screen, as assignments it
    can eval, each name with t_ before it: every SHARED and REASONS text by
    its name, and the edition's prompts (prompt_name ... prompt_phone2),
    labels (label_name ...), refusals (refused_NAME, after a label; and
    too_long_FIELD, label and all, for a word too long for the field), menu
    lines (menu_1 ... menu_5) and listing header (list_header); and t_fields,
    the fields' names in order."""
    import shlex
    ed = EDITIONS[edition]
    texts = dict(SHARED, **REASONS)
    for (field, width, _), label in zip(FIELDS, ed["labels"]):
        texts["prompt_" + field] = label + SHARED["colon"]
        texts["label_" + field] = label
        longest = width - 1
        texts["too_long_" + field] = label + SHARED["too_long"] % (
            longest, longest // 2)
    for key, text in REFUSALS.items():
        texts["refused_" + key] = text.rstrip("\n")
    for number, line in enumerate(ed["menu"], 1):
        texts["menu_%d" % number] = line
    texts["list_header"] = "\t\t".join(ed["labels"])
    texts["fields"] = " ".join(NAMES)
    return "".join("t_%s=%s\n" % (key, shlex.quote(text))
                   for key, text in texts.items())


if __name__ == "__main__":
    import sys
    if sys.argv[1] == "--shell":
        sys.stdout.write(shell(sys.argv[2] if len(sys.argv) > 2 else "main"))
    else:
        print({**SHARED, **REASONS}[sys.argv[1]])
