#include "io/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "io/testing_screen.h"

namespace {

// Keys as a terminal sends them.
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kHome = "\x1b[H";
const std::string kEndKey = "\x1b[F";
const std::string kDelete = "\x1b[3~";
const std::string kBackspace = "\x7f";
const std::string kAlt = "\x1b";
const std::string kCtrlLeft = "\x1b[1;5D";
const std::string kCtrlRight = "\x1b[1;5C";

// 张, 王, 李 and 三 in UTF-8 and in GBK.
const std::string kZhang = "\xe5\xbc\xa0";
const std::string kWang = "\xe7\x8e\x8b";
const std::string kLi = "\xe6\x9d\x8e";
const std::string kSan = "\xe4\xb8\x89";
const std::string kZhangGbk = "\xd5\xc5";
const std::string kWangGbk = "\xcd\xf5";
const std::string kLiGbk = "\xc0\xee";
const std::string kSanGbk = "\xc8\xfd";
const std::string kSiGbk = "\xcb\xc4";       // 四
const std::string kCommaGbk = "\xa3\xac";    // ，
const std::string kCombinedE = "e\xcc\x81";  // e and a combining acute

// An editor on a screen of `columns` after `prompt`, typed into a byte at a
// time; after every byte the screen must show the prompt and the line (below
// `above`, what the test expects there), with the cursor on the character it
// stands before. The screen answers CSI 6n unless told not to; then every
// wait for an answer ends with pause(), as when none comes.
struct Typing {
  // `shownBefore` is what the program wrote before the prompt's line, and
  // `shownAbove` its characters.
  Typing(Charset encoding, size_t width, std::string before = "> ",
         size_t ambiguous = 1, bool answers = true,
         std::string_view shownBefore = "", std::string shownAbove = "")
      : charset(encoding),
        columns(width),
        prompt(std::move(before)),
        above(std::move(shownAbove)),
        editor(encoding),
        screen(encoding, width, ambiguous, answers) {
    screen.show(shownBefore);
    screen.show(prompt);
    begin();
  }

  void begin(const ConsoleCompletions* completions = nullptr) {
    std::string bytes;
    editor.begin(prompt, columns, bytes, completions);
    show(bytes);
    settle();
  }

  // Shows what the editor drew, and hands it what the terminal answered:
  // while `slow`, the answers are held, and come before the next ones.
  void show(std::string bytes) {
    for (;;) {
      screen.show(bytes);
      std::string answers = screen.answers();
      if (slow) {
        held += answers;
        return;
      }
      answers = std::exchange(held, "") + answers;
      if (answers.empty()) return;
      std::string_view rest(answers);
      bytes.clear();
      EXPECT_EQ(LineEditor::Event::kNone, editor.feed(rest, bytes));
    }
  }

  // No more keys come for a while.
  LineEditor::Event settle() {
    LineEditor::Event event = LineEditor::Event::kNone;
    while (editor.patience() > 0 && event == LineEditor::Event::kNone) {
      std::string bytes;
      event = editor.pause(bytes);
      show(bytes);
    }
    return event;
  }

  void check() {
    std::string want = above + editor.shownPrompt() + editor.line();
    EXPECT_EQ(want, screen.text());
    std::string_view after =
        std::string_view(editor.line()).substr(editor.cursor());
    EXPECT_TRUE(screen.cursorBefore(screen.characters() -
                                    shownCharacters(charset, after)))
        << "the cursor is not on its character";
    EXPECT_EQ(0u, screen.strayBytes);
    EXPECT_FALSE(screen.aboveTop);
  }

  // Types `keys`, then waits; gives the last event.
  LineEditor::Event type(std::string_view keys) {
    LineEditor::Event event = LineEditor::Event::kNone;
    for (char byte : keys) {
      std::string bytes;
      std::string_view one(&byte, 1);
      event = editor.feed(one, bytes);
      show(bytes);
      if (event != LineEditor::Event::kNone) return event;
      check();
    }
    event = settle();
    if (event == LineEditor::Event::kNone) check();
    return event;
  }

  // The screen is now `width` wide, and took it as `how` says; the editor
  // has drawn anew, checked unless told not to.
  void resize(size_t width, TestingScreen::Resize how, bool checked = true) {
    columns = width;
    screen.resize(width, how);
    std::string bytes;
    editor.resize(width, bytes);
    show(bytes);
    settle();
    if (checked) check();
  }

  // Types `keys` and Enter; gives the line handed on, and starts the next
  // line on a fresh screen.
  std::string line(std::string_view keys) {
    type(keys);
    EXPECT_EQ(LineEditor::Event::kLine, type("\r"));
    std::string handed = editor.line();
    screen = TestingScreen(charset, columns);
    above.clear();
    screen.show(prompt);
    begin();
    return handed;
  }

  Charset charset;
  size_t columns;
  std::string prompt;
  std::string above;
  LineEditor editor;
  TestingScreen screen;
  bool slow = false;
  std::string held;  // answers a slow terminal has not given yet
};

TEST(LineEditor, Keys) {
  struct Case {
    const char* name;
    Charset charset;
    std::string keys;
    std::string want;  // the line handed on, without its line feed
  };
  const Charset utf8 = Charset::kUtf8;
  const Charset gbk = Charset::kGbk;
  const Case cases[] = {
      {"typed", utf8, "zs@a.cn", "zs@a.cn"},
      {"backspace takes a whole character", utf8,
       kZhang + kWang + kBackspace + kLi, kZhang + kLi},
      {"backspace takes a whole GBK character", gbk,
       kZhangGbk + kWangGbk + kBackspace + kLiGbk, kZhangGbk + kLiGbk},
      {"ctrl+h is backspace", gbk, kZhangGbk + kWangGbk + "\x08", kZhangGbk},
      {"left and an insert", utf8, kZhang + kSan + kLeft + kLi,
       kZhang + kLi + kSan},
      {"left and an insert in GBK", gbk, kZhangGbk + kSanGbk + kLeft + kLiGbk,
       kZhangGbk + kLiGbk + kSanGbk},
      {"right", utf8, "ab" + kLeft + kLeft + kRight + "x", "axb"},
      {"ctrl+b and ctrl+f", gbk, "ab\x02\x02\x06x", "axb"},
      {"home and end", utf8, "bc" + kHome + "a" + kEndKey + "d", "abcd"},
      {"home and end, other spellings", utf8,
       "bc\x1bOHa\x1bOFd\x1b[1~<\x1b[4~>\x1b[7~[\x1b[8~]", "[<abcd>]"},
      {"ctrl+a and ctrl+e", gbk,
       "bc\x01"
       "a\x05"
       "d",
       "abcd"},
      {"delete", gbk, kZhangGbk + kWangGbk + kHome + kDelete, kWangGbk},
      {"ctrl+d deletes within a line", utf8, "abc" + kLeft + "\x04", "ab"},
      {"ctrl+u", utf8, "abc def" + kLeft + "\x15", "f"},
      {"ctrl+k", utf8, "abc def" + kHome + kRight + "\x0b", "a"},
      {"ctrl+w", gbk, "ab  " + kZhangGbk + kWangGbk + "\x17", "ab  "},
      {"ctrl+w past spaces", utf8, "ab cd  \x17", "ab "},
      {"moves stop at the ends", gbk,
       kLeft + kBackspace + "a" + kRight + kDelete + "\x04", "a"},
      {"unknown keys go nowhere", utf8,
       "a\x1b[5~\x1bOP\x1b[15;2~\x1bx\tb\x07\x1b[200~c\x1b\x1b[Dd", "abdc"},
      {"an escape cut by a control byte", utf8, "a\x1b[1\x02z", "za"},
      {"an overlong escape is dropped", utf8,
       "a\x1b[" + std::string(40, '1') + "Cb", "ab"},
      {"an overlong escape within the line is no key", utf8,
       "ab" + kLeft + "\x1b[" + std::string(40, '1') + "Cx", "axb"},
      {"xterm's alt+left and alt+right by words", utf8,
       "ab cd\x1b[1;3Dx\x1b[1;3Dy\x1b[1;3Cz", "ab yxcdz"},
      {"rxvt's ctrl+left and ctrl+right by words", utf8, "ab cd\x1bOdx\x1bOcy",
       "ab xcdy"},
      {"a second alt+y steps on, the cursor after the text", utf8,
       "a\x17"
       "b\x17"
       "c\x17\x19" +
           kAlt + "y" + kAlt + "yx",
       "ax"},
      {"alt+y goes round from the oldest to the last", utf8,
       "a\x17"
       "b\x17"
       "c\x17\x19" +
           kAlt + "y" + kAlt + "y" + kAlt + "y",
       "c"},
      {"ctrl+t on one character is no edit", gbk, "a\x14\x1f", ""},
      {"a lone mark at the line's start is dropped", utf8,
       "\xcc\x81"
       "a",
       "a"},
      {"two marks stay with their character", utf8,
       "a" + kCombinedE + "\xcc\x81" + kLeft + "x",
       "ax" + kCombinedE + "\xcc\x81"},
      {"broken UTF-8 goes nowhere", utf8,
       "a\x80\xe5"
       "b\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xc2\x85\xff"
       "c",
       "abc"},
      {"a GBK lead byte without its trail", gbk,
       "a\x81"
       "0\xff"
       "c",
       "a0c"},
      {"GBK's euro sign", gbk, "\x80", "\x80"},
      {"a wide character beyond the BMP", utf8, "\xf0\xa0\x80\x80",
       "\xf0\xa0\x80\x80"},
      {"ctrl+d at the start of a line deletes", gbk,
       kZhangGbk + kSanGbk + kHome + "\x04", kSanGbk},
      {"alt+b and alt+f by words", utf8,
       "ab cd" + kAlt + "b" + "x" + kAlt + "b" + kAlt + "b" + "y" + kAlt + "f" +
           kAlt + "f" + "z",
       "yab xcdz"},
      {"chinese punctuation separates words", gbk,
       kZhangGbk + kSanGbk + kCommaGbk + kLiGbk + kSiGbk + kAlt + "b" + "x",
       kZhangGbk + kSanGbk + kCommaGbk + "x" + kLiGbk + kSiGbk},
      {"ascii punctuation separates words", utf8,
       "a.b-c" + kAlt + "b" + "x" + kCtrlLeft + kCtrlLeft + "y" + kCtrlRight +
           "z",
       "a.ybz-xc"},
      {"alt+d and alt+backspace", utf8,
       "ab cd ef" + kHome + kAlt + "d" + kEndKey + kAlt + "\x7f", " cd "},
      {"ctrl+w goes back to a space, past punctuation", gbk,
       "ab c,d" + kCommaGbk + "e\x17", "ab "},
      {"ctrl+y puts back what was removed", utf8, "ab cd\x17\x19\x19",
       "ab cdcd"},
      {"removals one after another join", utf8,
       "ab cd ef" + kLeft + kLeft + "\x17\x17\x0b\x19", "ab cd ef"},
      {"alt+y steps back through the ring", utf8,
       "one two\x17\x01\x0b\x19" + kAlt + "y", "two"},
      {"alt+y only after ctrl+y", utf8,
       "a\x17"
       "b\x17" +
           kAlt + "yc",
       "c"},
      {"ctrl+t swaps the characters around the cursor", gbk,
       kZhangGbk + kSanGbk + kLiGbk + kLeft + "\x14",
       kZhangGbk + kLiGbk + kSanGbk},
      {"ctrl+t at the end swaps the last two", utf8, "ab\x14", "ba"},
      {"ctrl+t at the start, or with one character, swaps nothing", utf8,
       "a\x14"
       "b" +
           kHome + "\x14",
       "ab"},
      {"undo takes back a run of typing", utf8, "abc\x1f", ""},
      {"a yank is an undo step of its own", utf8,
       "ab\x15"
       "cd\x19\x1f",
       "cd"},
      {"ctrl+t is an undo step", gbk, "abc" + kLeft + "\x14\x1f", "abc"},
      {"a removal of nothing leaves removals joined", utf8,
       "ab cd\x17\x0b\x17\x19", "ab cd"},
      {"undo takes back each removal", gbk, "ab cd\x17\x7f\x1f\x1f", "ab cd"},
      {"ctrl+x ctrl+u is undo", utf8, "ab\x17\x18\x15", "ab"},
      {"undo goes no further back than the empty line", utf8,
       "a\x1f\x1f\x1f"
       "b",
       "b"},
      {"ctrl+l clears the screen and keeps the line", gbk,
       kZhangGbk + "\x0c" + kSanGbk, kZhangGbk + kSanGbk},
      {"combining marks go with their character", utf8,
       "a" + kCombinedE + "x" + kLeft + kLeft + "y" + kEndKey + kLeft +
           kBackspace,
       "ayx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing(c.charset, 80);
    EXPECT_EQ(c.want + "\n", typing.line(c.keys));
  }
}

TEST(LineEditor, CtrlDOnAnEmptyLineEndsInput) {
  Typing typing(Charset::kUtf8, 80);
  EXPECT_EQ(LineEditor::Event::kEndOfInput, typing.type("\x04"));
  Typing afterEdits(Charset::kGbk, 80);
  EXPECT_EQ(LineEditor::Event::kEndOfInput, afterEdits.type("ab\x15\x04"));
}

TEST(LineEditor, RemovingAtTheEndOfALongLineWritesAFewBytes) {
  // 4,000 bytes on 80 columns, wide characters among them; each removal at
  // the end is checked on the screen as it is typed, across rows too.
  std::string line;
  while (line.size() < 3990) line += "abc " + kZhang + "de";
  for (const std::string& key : {kBackspace, std::string("\x17"),
                                 std::string(kAlt + "\x7f"), kBackspace}) {
    SCOPED_TRACE(key);
    Typing typing(Charset::kUtf8, 80);
    typing.type(line);
    std::string bytes;
    std::string_view typed(key);
    typing.editor.feed(typed, bytes);
    EXPECT_LE(bytes.size(), 16u);
    typing.show(bytes);
    typing.check();
  }
  // A line that then ends a row exactly is drawn anew, and right.
  Typing exact(Charset::kUtf8, 20, "> ");
  exact.type(std::string(18, 'x') + "y" + kBackspace + "y" + kBackspace);
  exact.type(std::string(19, 'x') + "yz" + kBackspace + kBackspace + "\x17");
}

TEST(LineEditor, EnterOnAnEmptyLineEndsItsRow) {
  // After an empty prompt too, each Enter ends a row of its own.
  for (const char* prompt : {"", "> "}) {
    LineEditor editor(Charset::kUtf8);
    std::string bytes;
    editor.begin(prompt, 20, bytes);
    while (editor.patience() > 0) editor.pause(bytes);  // no answer comes
    for (int i = 0; i < 2; ++i) {
      bytes.clear();
      std::string_view enter("\r");
      EXPECT_EQ(LineEditor::Event::kLine, editor.feed(enter, bytes));
      EXPECT_EQ("\r\n", bytes.substr(bytes.size() - 2)) << prompt;
      bytes.clear();
      editor.begin(prompt, 20, bytes);
    }
  }
}

TEST(LineEditor, TypingAtTheEndWritesJustTheCharacters) {
  Typing typing(Charset::kUtf8, 80);
  std::string bytes;
  std::string keys = kZhang + "a";
  std::string_view typed(keys);
  typing.editor.feed(typed, bytes);
  EXPECT_EQ(kZhang + "a", bytes);
  bytes.clear();
  std::string_view enter("\r");
  typing.editor.feed(enter, bytes);
  EXPECT_EQ("\r\n", bytes);
}

TEST(LineEditor, UpAndDownStepThroughEarlierLines) {
  Typing typing(Charset::kUtf8, 80);
  typing.line("first");
  typing.line("");  // not kept
  typing.line(kZhang);
  EXPECT_EQ("x" + kZhang + "\n", typing.line(kUp + kHome + "x"));
  EXPECT_EQ("x" + kZhang + "\n", typing.line("draft" + kUp + kUp + kDown));
  EXPECT_EQ("draft\n", typing.line("draft" + kUp + kDown));
  // The last first; Up stops at the first line, Down at the draft.
  EXPECT_EQ("first\n",
            typing.line(kUp + kUp + kUp + kUp + kUp + kUp + kDown + kUp));
  EXPECT_EQ("\n", typing.line(kUp + kDown + kDown));
}

TEST(LineEditor, HistoryKeepsItsLastLines) {
  Typing typing(Charset::kUtf8, 80);
  for (size_t i = 0; i <= LineEditor::kHistoryLines; ++i) {
    typing.line(std::to_string(i));
  }
  std::string up;
  for (size_t i = 0; i <= LineEditor::kHistoryLines; ++i) up += kUp;
  EXPECT_EQ("1\n", typing.line(up));
}

TEST(LineEditor, LongLinesWrapAndStillEdit) {
  struct Case {
    const char* name;
    Charset charset;
    size_t columns;
    std::string prompt;
    std::string keys;
    std::string want;
  };
  const std::string wide = kZhang + kWang + kLi + kSan;
  const Case cases[] = {
      {"ascii over three rows", Charset::kUtf8, 10, "name: ",
       "abcdefghijklmnopqrstuvwxyz" + kLeft + kLeft + kLeft + kLeft + kLeft +
           kLeft + kLeft + kLeft + kLeft + kLeft + kLeft + kLeft + kLeft +
           kLeft + kLeft + kLeft + kLeft + kLeft + kLeft + kLeft + "12" +
           kBackspace + kEndKey + "!",
       "abcdef1ghijklmnopqrstuvwxyz!"},
      {"a wide character does not fit the row's last column", Charset::kUtf8, 9,
       "1234", wide + wide + kHome + "x" + kEndKey + kBackspace,
       "x" + wide + kZhang + kWang + kLi},
      {"the line fills its rows exactly", Charset::kGbk, 8, "abcd",
       "efgh" + kZhangGbk + kWangGbk + kLiGbk + kSanGbk + kLeft + kLeft +
           kRight + kRight,
       "efgh" + kZhangGbk + kWangGbk + kLiGbk + kSanGbk},
      {"a prompt that fills its row", Charset::kGbk, 6,
       "ab" + kZhangGbk + kWangGbk, "xy" + kLeft + "z" + kHome + kDelete, "zy"},
      {"a prompt wider than the screen", Charset::kUtf8, 5,
       kZhang + kWang + kLi + kSan + "abc", "12345678" + kHome + kDelete,
       "2345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing(c.charset, c.columns, c.prompt);
    typing.type(c.keys);
    EXPECT_EQ(c.want, typing.editor.line());
    EXPECT_EQ(LineEditor::Event::kLine, typing.type("\r"));
  }
}

TEST(LineEditor, RedrawShowsThePromptAndTheLineAgain) {
  Typing typing(Charset::kUtf8, 10, "name: ");
  typing.type("abcdefghijk" + kLeft + kLeft);
  std::string bytes;
  typing.editor.redraw(10, bytes);
  TestingScreen fresh(Charset::kUtf8, 10);
  fresh.show(bytes);
  EXPECT_EQ("name: abcdefghijk", fresh.text());
  EXPECT_TRUE(fresh.cursorBefore(15));
  EXPECT_FALSE(fresh.aboveTop);
}

TEST(LineEditor, LineStopsAtItsLongest) {
  Typing typing(Charset::kGbk, 80);
  std::string many(LineEditor::kLongestLine - 1, 'a');
  typing.type(many + kZhangGbk + "bc");
  EXPECT_EQ(many + "b", typing.editor.line());
}

TEST(LineEditor, HistoryLinesKeepTheirEditsUntilEnter) {
  Typing typing(Charset::kUtf8, 80);
  typing.line("a");
  typing.line("b");
  // b, edited, then a, then b again: the edit is still there.
  EXPECT_EQ("bx\n", typing.line(kUp + "x" + kUp + kDown));
  // Handed on, it is a line of its own; b is as it was.
  EXPECT_EQ("b\n", typing.line(kUp + kUp));
  // Alt+< goes to the first, Alt+> back to the line being typed.
  EXPECT_EQ("a\n", typing.line("draft" + kAlt + "<"));
  EXPECT_EQ("draft\n", typing.line("draft" + kAlt + "<" + kAlt + ">"));
  // Ctrl+P three times, from the draft to b; Ctrl+N back to a.
  EXPECT_EQ("a\n", typing.line("\x10\x10\x10\x0e"));
}

TEST(LineEditor, SearchFindsEarlierLines) {
  struct Case {
    const char* name;
    std::string keys;
    std::string want;
  };
  const Case cases[] = {
      {"the last that has the text",
       "\x12"
       "ap",
       "apricot"},
      {"ctrl+r again, an older one",
       "\x12"
       "ap\x12",
       "apple"},
      {"ctrl+s, a newer one",
       "\x12"
       "ap\x12\x13",
       "apricot"},
      {"backspace searches again",
       "\x12"
       "apx\x7f",
       "apricot"},
      {"backspace searches again from where the search began",
       "\x12"
       "ap\x12r\x7f",
       "apricot"},
      {"a forward search stays out of the line being typed",
       "xapple\x13"
       "app\x02z",
       "xapplze"},
      {"ctrl+g gives the line back",
       "draft\x12"
       "an\x07",
       "draft"},
      {"esc gives the line back",
       "draft\x12"
       "an\x1b",
       "draft"},
      {"another key takes the line found",
       "\x12"
       "an" +
           kHome + "x",
       "xbanana"},
      {"nothing found keeps the line", "draft\x12zz", "draft"},
      {"a forward search from an earlier line stops short of the line "
       "being typed",
       "zz" + kUp + kUp + "\x13zz", "banana"},
      {"the cursor stays where the text was found",
       "\x12"
       "ap" +
           kRight + "X",
       "aXpricot"},
      {"a search that found nothing starts the undo list anew",
       "xy\x12qq" + kRight + "\x1f", "xy"},
      {"backspace to no text shows the line the search began at",
       "draft\x12"
       "a\x7f",
       "draft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing(Charset::kUtf8, 30);
    for (const char* earlier : {"apple", "banana", "apricot"}) {
      typing.line(earlier);
    }
    EXPECT_EQ(c.want + "\n", typing.line(c.keys));
  }
}

TEST(LineEditor, AnotherLineStartsTheUndoListAnew) {
  Typing typing(Charset::kUtf8, 30);
  typing.line("first");
  // Brought back by Up, or found by a search: nothing of the line typed
  // before comes back.
  EXPECT_EQ("first\n", typing.line("x" + kUp + "\x1f\x1f"));
  EXPECT_EQ("first\n", typing.line("y\x12"
                                   "fi" +
                                   kEndKey + "\x1f"));
}

TEST(LineEditor, SearchMatchesOnlyAtCharactersStarts) {
  // In GBK, 张三's trail byte and 三's lead byte spell 排; in UTF-8, é's
  // mark is no character of its own.
  Typing gbk(Charset::kGbk, 30);
  gbk.line(kZhangGbk + kSanGbk);
  EXPECT_EQ("\n", gbk.line("\x12\xc5\xc8"));
  Typing utf8(Charset::kUtf8, 30);
  utf8.line(kCombinedE);
  EXPECT_EQ("\n", utf8.line("\x12\xcc\x81"));
}

TEST(LineEditor, CtrlLDrawsThePromptAndTheLineOnTheTopRow) {
  Typing typing(Charset::kUtf8, 10, "name: ");
  typing.type("abcdefghij");
  typing.type("\x0c");
  EXPECT_EQ(1u, typing.screen.cursorRow());
  typing.type(kHome);
  EXPECT_EQ(0u, typing.screen.cursorRow());
}

TEST(LineEditor, CtrlRAtOnceSearchesForTheLastSearchedText) {
  Typing typing(Charset::kUtf8, 30);
  for (const char* earlier : {"banana", "apple"}) typing.line(earlier);
  EXPECT_EQ("banana\n", typing.line("\x12"
                                    "ban"));
  EXPECT_EQ("banana\n", typing.line("\x12\x12"));
}

TEST(LineEditor, SearchShowsWhatItLooksFor) {
  Typing typing(Charset::kGbk, 40);
  typing.line(kZhangGbk + kSanGbk);
  typing.type("\x12" + kSanGbk);
  EXPECT_EQ("(reverse-i-search)`" + kSanGbk + "': ",
            typing.editor.shownPrompt());
  EXPECT_EQ(kZhangGbk + kSanGbk, typing.editor.line());
  typing.type("x");
  EXPECT_EQ("(failed reverse-i-search)`" + kSanGbk + "x': ",
            typing.editor.shownPrompt());
  typing.type("\x07");
  EXPECT_EQ("> ", typing.editor.shownPrompt());
}

TEST(LineEditor, TabCompletesFromTheWordsHandedOn) {
  const ConsoleWordList names(
      {kZhang + kSan, kZhang + kSan + kLi, kLi + kWang, "ab"});
  struct Case {
    const char* name;
    std::string keys;
    std::string want;
    size_t bells;
  };
  const Case cases[] = {
      {"the only one", kLi + "\t", kLi + kWang, 0},
      {"their common start", kZhang + "\t", kZhang + kSan, 1},
      {"none", "x\t", "x", 1},
      {"already whole", "ab\t", "ab", 0},
      {"the word before the cursor", "x a\t", "x ab", 0},
      {"the completion is an undo step of its own", kLi + "\t\x1f", kLi, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing(Charset::kUtf8, 40);
    typing.begin(&names);
    typing.type(c.keys);
    EXPECT_EQ(c.bells, typing.screen.bells);
    EXPECT_EQ(c.want + "\n", typing.line(""));
  }
}

TEST(LineEditor, SecondTabListsTheWordsUnderTheLine) {
  // Two contacts of one name are listed once.
  const ConsoleWordList names({"wang", "li", "wangwu", "wang", "wangxiaoming"});
  Typing typing(Charset::kUtf8, 20, "name: ");
  typing.begin(&names);
  typing.type("wa\t");
  EXPECT_EQ("wang", typing.editor.line());
  typing.above =
      "name: wang"
      "wang  wangwu"
      "wangxiaoming";
  typing.type("\t");
  EXPECT_EQ("wang", typing.editor.line());
  EXPECT_EQ(LineEditor::Event::kLine, typing.type("x\r"));
  EXPECT_EQ("wangx\n", typing.editor.line());
}

TEST(LineEditor, TabNeverMakesTheLineLongerThanItsLongest) {
  const ConsoleWordList names({"ab"});
  const std::string room(LineEditor::kLongestLine - 2, ' ');
  Typing fits(Charset::kUtf8, 80);
  fits.begin(&names);
  fits.type(room + "a\t");
  EXPECT_EQ(room + "ab", fits.editor.line());
  Typing full(Charset::kUtf8, 80);
  full.begin(&names);
  full.type(room + " a\t");
  EXPECT_EQ(room + " a", full.editor.line());
}

TEST(LineEditor, TabsListingFillsItsRowsToTheLastColumnAndEndsThem) {
  // 15 columns, two spaces and 5 (a李敏): one row of 22, then ab on the
  // next. Each row of the listing ends, so that a terminal that rewraps
  // keeps its rows apart: none goes on at the next.
  const std::string fifteen(15, 'a');
  const std::string liMin = "a\xe6\x9d\x8e\xe6\x95\x8f";
  const ConsoleWordList names({fifteen, liMin, "ab"});
  Typing typing(Charset::kUtf8, 22, "n: ");
  typing.begin(&names);
  typing.type("a\t");
  typing.above = "n: a" + fifteen + "  " + liMin + "ab";
  typing.type("\t");
  EXPECT_EQ("a", typing.editor.line());
  for (size_t row = 0; row < 3; ++row) {
    EXPECT_FALSE(typing.screen.goesOn(row)) << row;
  }
}

TEST(LineEditor, TabCountsInWholeCharacters) {
  // 李明 and 李敏 share 李 and the first byte of their second characters.
  const std::string ming = "\xe6\x98\x8e";
  const std::string min = "\xe6\x95\x8f";
  const std::string si = "\xe5\x9b\x9b";
  const ConsoleWordList names(
      {kZhang + kSan, kZhang + si, kLi + ming, kLi + min});
  Typing common(Charset::kUtf8, 40);
  common.begin(&names);
  EXPECT_EQ(kLi + "a\n", common.line(kLi + "\ta"));
  // The first Tab with several rings and lists nothing; the second lists
  // them, two spaces between, in rows that fit 20 columns.
  Typing listing(Charset::kUtf8, 20);
  listing.begin(&names);
  listing.type("\t");
  EXPECT_EQ(1u, listing.screen.bells);
  listing.above =
      "> " + kZhang + kSan + "  " + kZhang + si + "  " + kLi + ming + kLi + min;
  listing.type("\t");
  EXPECT_EQ(3u, listing.screen.cursorRow());
}

TEST(LineEditor, EscThenAKeyIsAltAndTheKeyHoweverLongTheKeyTakes) {
  // Each type() ends with a wait for more keys.
  Typing typing(Charset::kUtf8, 40);
  typing.type("ab cd" + kAlt);
  typing.type("bx");  // Alt+B, then x
  typing.type("\x1b");
  typing.type("[Dy");  // Left, its bytes parted after the Esc
  EXPECT_EQ("ab yxcd", typing.editor.line());
}

TEST(LineEditor, TabWithoutWordsIsDropped) {
  // Not even the bell: the line has nothing to complete from. (The screen
  // is counted before Enter, which starts a fresh one.)
  Typing typing(Charset::kGbk, 40);
  typing.type("a\tb");
  EXPECT_EQ(0u, typing.screen.bells);
  EXPECT_EQ("ab\n", typing.line(""));
}

TEST(LineEditor, CursorOnAWideCharacterThatWrapped) {
  // At width 20, 三 does not fit the first row's last column after
  // "姓名：a张张张张张张": the cursor on it stands at the next row's start.
  const std::string prompt = "\xe5\xa7\x93\xe5\x90\x8d\xef\xbc\x9a";
  Typing typing(Charset::kUtf8, 20, prompt);
  std::string six;
  for (int i = 0; i < 6; ++i) six += kZhang;
  typing.type("a" + six + kSan + kLeft);
  typing.type(kLeft + kRight + kHome + kEndKey + kLeft);
  EXPECT_EQ("a" + six + kSan, typing.editor.line());
}

TEST(LineEditor, AChangeOfWidthDrawsTheLineOnceAtTheNewWidth) {
  using Resize = TestingScreen::Resize;
  const std::string letters(25, 'a');
  const std::string twoRows = std::string(40, 'b') + kLeft + kLeft;
  const std::string wide = kZhang + kWang + std::string(30, 'c');
  // Typed key by key, it fills the first row exactly on the way.
  const std::string filled(36, 'f');
  struct Case {
    const char* name;
    Resize how;
    std::vector<std::string> lines;
    std::vector<size_t> widths;
    bool answers = true;
  };
  const Case cases[] = {
      {"narrowed, rewrapped",
       Resize::kRewraps,
       {letters, twoRows, wide, filled},
       {20}},
      {"narrowed and widened, rewrapped",
       Resize::kRewraps,
       {letters, twoRows, wide},
       {20, 40}},
      {"narrowed twice, rewrapped",
       Resize::kRewraps,
       {letters, twoRows, wide},
       {30, 15}},
      {"widened, rewrapped",
       Resize::kRewraps,
       {letters, twoRows, wide, filled},
       {60}},
      {"narrowed, rewrapped, no answer",
       Resize::kRewraps,
       {letters, twoRows, wide},
       {20},
       false},
      // A terminal that cuts its rows is told from one that rewraps them by
      // the cursor's column: these are lines where the two differ.
      {"narrowed, cut", Resize::kCuts, {letters}, {20}},
      {"narrowed, cut, two rows", Resize::kCuts, {twoRows}, {25}},
      {"narrowed and widened, cut", Resize::kCuts, {letters}, {20, 40}},
      {"narrowed, cut, a wide character", Resize::kCuts, {wide}, {30}},
      {"widened, cut", Resize::kCuts, {twoRows}, {60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& keys : c.lines) {
      SCOPED_TRACE(keys);
      Typing typing(Charset::kUtf8, 40, "name: ", 1, c.answers);
      typing.type(keys);
      for (size_t width : c.widths) typing.resize(width, c.how);
      typing.type("xy" + kLeft);
      typing.type(kHome + "z");
    }
  }
}

TEST(LineEditor, KeysTypedWhileAnAnswerIsAwaitedAreKeptInAFewKiB) {
  // A terminal slow to answer where its cursor went after a change of
  // width, and a paste far longer than the keys kept: the editor stops
  // waiting and takes them, never holding the paste whole. The answer that
  // comes at last is dropped.
  Typing typing(Charset::kUtf8, 80);
  typing.slow = true;
  std::string asked;
  typing.screen.resize(60, TestingScreen::Resize::kRewraps);
  typing.columns = 60;
  typing.editor.resize(60, asked);
  typing.show(asked);
  ASSERT_GT(typing.editor.patience(), 0);
  const std::string paste(5 * 4096, 'a');
  std::string bytes;
  std::string_view typed(paste);
  while (!typed.empty() || typing.editor.holding()) {
    typing.editor.feed(typed, bytes);
    EXPECT_LE(bytes.size(), LineEditor::kScreenBatch + 4096);
    bytes.clear();
  }
  EXPECT_EQ(0, typing.editor.patience());
  EXPECT_EQ(paste.substr(0, LineEditor::kLongestLine), typing.editor.line());
  typing.slow = false;
  typing.show("");
  EXPECT_EQ(paste.substr(0, LineEditor::kLongestLine), typing.editor.line());
}

TEST(LineEditor, ALongRunOfKeysIsDrawnInBatches) {
  // Each Ctrl+Y and Ctrl+_ draws a line of 2,000 bytes anew: feed() stops
  // after a batch, the keys left for the next call.
  Typing typing(Charset::kUtf8, 80);
  typing.type(std::string(2000, 'a') + "\x17");
  std::string keys;
  for (int i = 0; i < 200; ++i) keys += "\x19\x1f";
  std::string_view typed(keys);
  std::string bytes;
  size_t calls = 0;
  while (!typed.empty()) {
    typing.editor.feed(typed, bytes);
    EXPECT_LE(bytes.size(), LineEditor::kScreenBatch + 4096);
    typing.show(bytes);
    bytes.clear();
    ++calls;
  }
  EXPECT_GT(calls, 5u);
  typing.check();
  EXPECT_EQ("", typing.editor.line());
}

TEST(LineEditor, AnAnswerThatCameTooLateIsNotTakenForALaterOne) {
  // A terminal slow to answer: the editor goes on without the answer to a
  // change of width, which then comes just before the answer to the next
  // change's question, the one to take, or among keys typed before it.
  using Resize = TestingScreen::Resize;
  struct Case {
    Resize how;
    size_t width;
    std::string keys;
    std::vector<size_t> widths;  // the first answered too late
    bool amongKeys = false;
  };
  const Case cases[] = {
      {Resize::kRewraps, 40, std::string(50, 'x'), {20, 30}},
      {Resize::kRewraps, 40, std::string(38, 'x'), {20, 40}},
      {Resize::kCuts, 40, std::string(50, 'x'), {30, 20, 25}},
      {Resize::kCuts, 20, std::string(30, 'x'), {18, 27, 15}},
      {Resize::kCuts, 40, std::string(50, 'x'), {30, 20, 25}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    Typing typing(Charset::kUtf8, c.width, "name: ");
    typing.type(c.keys);
    // Drawn without the answer as if the terminal rewrapped, which one
    // that cuts did not: no check until the next change is drawn.
    typing.slow = true;
    typing.resize(c.widths[0], c.how, false);
    typing.slow = false;
    if (c.amongKeys) {
      std::string late = std::exchange(typing.held, "");
      std::string_view rest(late);
      std::string bytes;
      typing.editor.feed(rest, bytes);
      typing.show(bytes);
    }
    for (size_t i = 1; i < c.widths.size(); ++i) {
      SCOPED_TRACE(c.widths[i]);
      typing.resize(c.widths[i], c.how);
    }
    typing.type("ab" + kLeft);
    typing.type(kHome + "z");
  }
}

TEST(LineEditor, ALateAnswerLeavesEscAndCtrlXTheirMeaning) {
  // The width changes, the terminal answers after the editor gave up, and
  // the answer comes right after a key that waits for the byte after it.
  struct Case {
    const char* name;
    std::string before;  // typed before the answer
    std::string after;   // and after it
    std::string want;    // the line handed on
  };
  const Case cases[] = {
      {"ctrl+x, the answer, ctrl+u: undo", "\x18", "\x15", "abc def"},
      {"esc, the answer, b: alt+b", kAlt, "bX", "abc Xde"},
      {"a search, esc, the answer: the line given back",
       "\x12" + std::string("ab") + kAlt, "", "abc de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Typing typing(Charset::kUtf8, 40, "> ");
    typing.line("ab1");
    typing.type("abc def" + kBackspace);
    typing.slow = true;
    typing.resize(30, TestingScreen::Resize::kRewraps);
    typing.slow = false;
    ASSERT_EQ(0, typing.editor.patience());
    std::string late = std::exchange(typing.held, "");
    ASSERT_FALSE(late.empty());
    std::string keys = c.before + late + c.after;
    for (char byte : keys) {
      std::string bytes;
      std::string_view one(&byte, 1);
      typing.editor.feed(one, bytes);
      typing.show(bytes);
    }
    typing.settle();
    EXPECT_EQ(c.want + "\n", typing.line(""));
  }
}

TEST(LineEditor, AChangeOfWidthOnEveryKindOfTerminal) {
  using Resize = TestingScreen::Resize;
  const std::string y35(35, 'y');
  struct Step {
    size_t width;
    std::string above;  // the characters above the prompt after it
  };
  struct Case {
    const char* name;
    Resize how;
    size_t width;
    std::string keys;
    std::vector<Step> steps;
    bool knownToCut = false;  // by the terminal's name
    std::string who = {};     // its answer to CSI > c, where it gives one
  };
  // The prompt is 6 columns wide. A tie: the cursor's column is the same
  // whether the rows were cut or rewrapped, and its row is not; nothing then
  // tells a terminal that cuts from tmux, which keeps the cursor's row, but
  // an earlier change of width that did, or the terminal's name.
  const Case cases[] = {
      {"cut, a tie narrowing at the first change, known to cut",
       Resize::kCuts,
       40,
       std::string(38, 'x'),
       {{20, y35.substr(0, 20)}},
       true},
      {"cut, a tie widening at the first change, known to cut",
       Resize::kCuts,
       20,
       std::string(50, 'x'),
       {{40, y35.substr(0, 20)}},
       true},
      // xterm over ssh, which passes no XTERM_VERSION on: known by its
      // answer to who it is.
      {"cut, a tie narrowing at the first change, XTerm by its answer",
       Resize::kCuts,
       40,
       std::string(38, 'x'),
       {{20, y35.substr(0, 20)}},
       false,
       "\x1b[>41;379;0c"},
      {"cut, a tie widening at the first change, rxvt-unicode by its answer",
       Resize::kCuts,
       20,
       std::string(50, 'x'),
       {{40, y35.substr(0, 20)}},
       false,
       "\x1b[>85;95;0c"},
      // tmux in xterm, its XTERM_VERSION passed on, and TMUX not: tmux
      // says who the terminal is.
      {"rewrapped, a tie narrowing, named xterm, tmux by its answer",
       Resize::kRewraps,
       40,
       std::string(38, 'x'),
       {{20, y35}},
       true,
       "\x1b[>84;0;0c"},
      {"rewrapped, a tie narrowing, a primary answer tells nothing",
       Resize::kRewraps,
       40,
       std::string(38, 'x'),
       {{20, y35}},
       false,
       "\x1b[?6c"},
      {"rewrapped, though taken to cut, once a resize told",
       Resize::kRewraps,
       40,
       std::string(50, 'a'),
       {{30, y35}, {40, y35}, {20, y35}},
       true},
      {"cut, a tie narrowing once a resize told",
       Resize::kCuts,
       40,
       std::string(50, 'x'),
       {{30, y35.substr(0, 30)}, {20, y35.substr(0, 20)}}},
      {"cut, a tie widening once a resize told",
       Resize::kCuts,
       20,
       std::string(50, 'x'),
       {{18, y35.substr(0, 18)}, {27, y35.substr(0, 18)}}},
      {"rewrapped, a tie narrowing",
       Resize::kRewraps,
       40,
       std::string(38, 'x'),
       {{20, y35}}},
      {"rewrapped, a tie widening",
       Resize::kRewraps,
       20,
       std::string(50, 'x'),
       {{40, y35.substr(0, 20)}}},
      {"xterm.js, its line cut",
       Resize::kCutsTheCursorsLine,
       40,
       std::string(50, 'a'),
       {{30, y35}}},
      {"xterm.js, widened",
       Resize::kCutsTheCursorsLine,
       30,
       std::string(50, 'a'),
       {{40, y35.substr(0, 30)}}},
      {"xterm.js, a tie once a resize told",
       Resize::kCutsTheCursorsLine,
       40,
       std::string(50, 'a'),
       {{30, y35}, {40, y35}, {20, y35}}},
      // tmux leaves the cursor at the end of a row that the line's end
      // fills once rewrapped.
      {"rewrapped, the line's end fills a row",
       Resize::kRewraps,
       40,
       std::string(24, 'e'),
       {{15, y35}}},
      {"rewrapped, the line's end fills a row, then a tie",
       Resize::kRewraps,
       40,
       std::string(24, 'e'),
       {{15, y35}, {10, y35}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Above the prompt, 35 letters on a row of their own where they fit.
    std::string before = y35.substr(0, std::min<size_t>(35, c.width));
    Typing typing(Charset::kUtf8, c.width, "name: ", 1, true, before + "\r\n",
                  before);
    if (c.knownToCut) typing.editor.expectRowsCut();
    if (!c.who.empty()) {
      typing.screen.sayWhoItIs(c.who);
      typing.show("");
    }
    typing.type(c.keys);
    for (const Step& step : c.steps) {
      typing.above = step.above;
      typing.resize(step.width, c.how);
    }
    typing.type("xy" + kLeft);
  }
}

TEST(LineEditor, APromptThatFillsItsRowGoesOnWithTheLine) {
  // Measured at the first line, right after the prompt, the line still
  // continues the prompt's row for a terminal that rewraps.
  Typing typing(Charset::kUtf8, 8, "abcdefgh");
  typing.type("xy");
  EXPECT_TRUE(typing.screen.goesOn(0));
  typing.resize(12, TestingScreen::Resize::kRewraps);
  typing.type("z");
  // Typed up to a row's end, the line goes on there too.
  typing.type("0123456789abcd");
  EXPECT_TRUE(typing.screen.goesOn(0));
  EXPECT_TRUE(typing.screen.goesOn(1));
}

TEST(LineEditor, AmbiguousWidthIsTheTerminals) {
  Typing wide(Charset::kGbk, 20, "> ", 2);
  EXPECT_EQ(2u, wide.editor.ambiguousColumns());
  // The middle dot, two columns on such a terminal, and the line wraps by it.
  wide.type("abcdefghijklmnopq\xa1\xa4" + kLeft + "x");
  Typing narrow(Charset::kUtf8, 20, "> ", 1);
  EXPECT_EQ(1u, narrow.editor.ambiguousColumns());
  narrow.type("abcdefghijklmnopq\xc2\xb7" + kLeft + "x");
  Typing silent(Charset::kUtf8, 20, "> ", 2, false);
  EXPECT_EQ(1u, silent.editor.ambiguousColumns());
}

TEST(LineEditor, AnArrowTypedJustBeforeTheAnswerHidesItNot) {
  // Left's escape sequence, then the answer at once, then a key.
  Typing typing(Charset::kUtf8, 40, "> ");
  typing.type("abc");
  typing.slow = true;
  std::string asked;
  typing.screen.resize(30, TestingScreen::Resize::kRewraps);
  typing.columns = 30;
  typing.editor.resize(30, asked);
  typing.show(asked);
  ASSERT_GT(typing.editor.patience(), 0);
  typing.slow = false;
  std::string keys = kLeft + std::exchange(typing.held, "") + "x";
  std::string_view typed(keys);
  std::string bytes;
  typing.editor.feed(typed, bytes);
  typing.show(bytes);
  EXPECT_EQ(0, typing.editor.patience());
  typing.check();
  EXPECT_EQ("abxc", typing.editor.line());
}

TEST(LineEditor, KeysTypedBeforeTheAnswerWaitForIt) {
  LineEditor editor(Charset::kUtf8);
  TestingScreen screen(Charset::kUtf8, 80);
  screen.show("> ");
  std::string bytes;
  editor.begin("> ", 80, bytes);
  screen.show(bytes);
  std::string answer = screen.answers();
  // Keys and the answer's first half, then the rest of it and more keys.
  std::string first = "ab" + answer.substr(0, 9);
  std::string_view typed(first);
  bytes.clear();
  EXPECT_EQ(LineEditor::Event::kNone, editor.feed(typed, bytes));
  EXPECT_EQ("", editor.line());
  std::string second = answer.substr(9) + "c\r";
  typed = second;
  EXPECT_EQ(LineEditor::Event::kLine, editor.feed(typed, bytes));
  EXPECT_EQ("abc\n", editor.line());
}

TEST(Charset, ColumnsAsUnicodeHasThem) {
  struct Case {
    const char* name;
    Charset charset;
    std::string character;
    size_t columns;  // where ambiguous ones take one
    size_t ambiguousAsTwo;
  };
  const Charset gbk = Charset::kGbk;
  const Charset utf8 = Charset::kUtf8;
  const Case cases[] = {
      {"a Chinese character", gbk, kZhangGbk, 2, 2},
      {"a fullwidth comma", gbk, kCommaGbk, 2, 2},
      {"the middle dot", gbk, "\xa1\xa4", 1, 2},
      {"an em dash", gbk, "\xa1\xaa", 1, 2},
      {"a circled one", gbk, "\xa2\xd9", 1, 2},
      {"alpha", gbk, "\xa6\xc1", 1, 2},
      {"a Cyrillic letter", gbk, "\xa7\xa1", 1, 2},
      {"pinyin's a with a macron", gbk, "\xa8\xa1", 1, 2},
      {"the middle dot in UTF-8", utf8, "\xc2\xb7", 1, 2},
      {"a combining acute", utf8, "\xcc\x81", 0, 0},
      {"a C1 control", utf8, "\xc2\x85", 0, 0},
      {"an ASCII letter", gbk, "a", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.columns, characterColumns(c.charset, c.character)) << c.name;
    EXPECT_EQ(c.ambiguousAsTwo, characterColumns(c.charset, c.character, 2))
        << c.name;
  }
}

TEST(Charset, WordsAreLettersAndDigits) {
  const std::string letters[] = {"a", "Z", "7", kZhang, "\xce\xb1" /* α */};
  for (const std::string& c : letters) {
    EXPECT_TRUE(isWordCharacter(Charset::kUtf8, c)) << c;
  }
  const std::string separators[] = {
      " ",       ",", "-", "\xef\xbc\x8c" /* ， */, "\xe3\x80\x82" /* 。 */,
      "\xc2\xb7"};
  for (const std::string& c : separators) {
    EXPECT_FALSE(isWordCharacter(Charset::kUtf8, c)) << c;
  }
  EXPECT_TRUE(isWordCharacter(Charset::kGbk, kZhangGbk));
  EXPECT_FALSE(isWordCharacter(Charset::kGbk, kCommaGbk));
  EXPECT_FALSE(isWordCharacter(Charset::kGbk, "\xa1\xa4"));
}

}  // namespace
