/*
 * Drives a LineEditor with the bytes a terminal sends and compares the line it hands on with the
 * one expected. Most tests go through Typing, which feeds one byte at a time, shows the answer on
 * a testing screen and checks prompt, line and cursor after each byte that ends no line.
 * Typing::line() adds Enter, returns the line with its line feed and begins the next one on the
 * same editor, so earlier lines and the last searched text carry over inside a test and the order
 * of its calls matters. The tables therefore build a new Typing for each case. A few tests call
 * feed() themselves, to look at the very bytes the editor writes.
 */
#include "io/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "io/line_editor_testing.h"

namespace {

// One editor per case, so a case's removals and undo steps start from nothing. To follow one: in
// "removals one after another join", two Lefts leave the cursor before "ef", Ctrl+W takes "cd ",
// the next takes "ab ", Ctrl+K takes "ef", and a single Ctrl+Y puts back "ab cd ef". Where letters
// are typed between the removals, as in the Alt+Y cases, each removal is an entry of its own:
// Ctrl+Y gives c, Alt+Y b, and the second Alt+Y a.
TEST(LineEditor, Keys) {
  struct Case {
    const char* name;
    Charset charset;
    std::string keys;
    std::string want;  // the line handed on, without its line feed
  };
  const Charset utf8 = Charset::kUtf8;
  const Charset gbk = Charset::kGbk;
  // Some keys are split into adjacent literals on purpose. A hex escape in C++ takes in every hex
  // digit after it, so "\x01a" would be one byte, not Ctrl+A and the letter a. Keep the split when
  // the next character is 0-9, a-f or A-F.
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
    // At 80 columns each of these lines stays on one row; wrapping has a test of its own.
    Typing typing(c.charset, 80);
    EXPECT_EQ(c.want + "\n", typing.line(c.keys));
  }
}

// Ctrl+D ends the input only when the line is empty at that moment; with text after the cursor it
// deletes, as the cases above show. The second editor has had text, which Ctrl+U removed, so what
// counts is the line as it is now, not whether anything was typed.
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
  // Each key gets a new editor holding the whole line, so one removal doesn't shorten the line for
  // the next. The loop above adds 9 bytes at a time and stops at 3,996, which with the prompt is
  // 3,554 columns, or 45 rows.
  for (const std::string& key : {kBackspace, std::string("\x17"),
                                 std::string(kAlt + "\x7f"), kBackspace}) {
    SCOPED_TRACE(key);
    Typing typing(Charset::kUtf8, 80);
    typing.type(line);
    std::string bytes;
    std::string_view typed(key);
    // Fed directly, not with type(), because type() keeps the bytes written to itself. show() and
    // check() then do by hand what type() would have done.
    typing.editor.feed(typed, bytes);
    // Drawing the line again would take about 4,000 bytes, so the bound of 16 fails as soon as a
    // removal at the end falls back to that.
    EXPECT_LE(bytes.size(), 16u);
    typing.show(bytes);
    typing.check();
  }
  // A line that then ends a row exactly is drawn anew, and right.
  Typing exact(Charset::kUtf8, 20, "> ");
  // The prompt's 2 columns and 18 x fill the row of 20. The y goes to the next row, and Backspace
  // brings the end back to exactly the row's last column, twice over.
  exact.type(std::string(18, 'x') + "y" + kBackspace + "y" + kBackspace);
  // Typed after the 18 x already there: 37 x and the prompt make 39 columns, y makes 40, which is
  // two full rows, and z starts a third. The first Backspace ends the line on a full row again,
  // the second leaves 39 columns, and Ctrl+W removes all the x across both rows.
  exact.type(std::string(19, 'x') + "yz" + kBackspace + kBackspace + "\x17");
}

TEST(LineEditor, EnterOnAnEmptyLineEndsItsRow) {
  // After an empty prompt too, each Enter ends a row of its own.
  for (const char* prompt : {"", "> "}) {
    // Used without Typing, since the test looks at how the written bytes end. The waits are used
    // up only before the first Enter; the second Enter comes straight after begin().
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

// With the cursor at the end of the line and room on the row, the output must equal the input: no
// cursor movement and no redrawing. Exact equality is what catches an extra escape sequence that
// would leave the screen looking the same.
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

// Each line handed on joins the history for the expectations after it. By the one with six Ups at
// most five lines have been kept (first, 张, x张 twice, draft), so at least one Up goes past the
// oldest and must stay there. The Down and Up that follow step off the first line and back.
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
  // The second Down comes when the line being typed is already shown, and changes nothing.
  EXPECT_EQ("\n", typing.line(kUp + kDown + kDown));
}

TEST(LineEditor, HistoryKeepsItsLastLines) {
  Typing typing(Charset::kUtf8, 80);
  // Runs to kHistoryLines inclusive, so one line more than fits is handed on and "0", the oldest,
  // has to go.
  for (size_t i = 0; i <= LineEditor::kHistoryLines; ++i) {
    typing.line(std::to_string(i));
  }
  std::string up;
  // As many Ups as lines were typed: had "0" been kept, the last Up would reach it. As it is, that
  // Up finds nothing older and stays on "1".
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
  // Four characters of two columns each. After the prompt "1234" on 9 columns, two of them reach
  // column 8; the third needs two columns where one is left, so it goes whole to the next row.
  const std::string wide = kZhang + kWang + kLi + kSan;
  // The widths are chosen to meet row ends. In the first case 20 Lefts from the end of 26 letters
  // put the cursor after "abcdef", rows above where it was. In the third, prompt and "efgh" fill
  // one row of 8 and four wide characters the next. In the fourth, the prompt alone takes all 6
  // columns, so the line starts on a new row.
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
    // Read before Enter, so the line has no line feed yet.
    EXPECT_EQ(c.want, typing.editor.line());
    EXPECT_EQ(LineEditor::Event::kLine, typing.type("\r"));
  }
}

TEST(LineEditor, RedrawShowsThePromptAndTheLineAgain) {
  Typing typing(Charset::kUtf8, 10, "name: ");
  typing.type("abcdefghijk" + kLeft + kLeft);
  std::string bytes;
  typing.editor.redraw(10, bytes);
  // A screen that never saw the first drawing: redraw() has to write the whole prompt and line,
  // and can't count on anything already shown.
  TestingScreen fresh(Charset::kUtf8, 10);
  fresh.show(bytes);
  EXPECT_EQ("name: abcdefghijk", fresh.text());
  EXPECT_TRUE(fresh.cursorBefore(15));
  EXPECT_FALSE(fresh.aboveTop);
}

TEST(LineEditor, LineStopsAtItsLongest) {
  Typing typing(Charset::kGbk, 80);
  // Leaves room for one byte. The two-byte 张 doesn't fit and is dropped whole rather than cut, b
  // takes the last byte, and c finds no room.
  std::string many(LineEditor::kLongestLine - 1, 'a');
  typing.type(many + kZhangGbk + "bc");
  EXPECT_EQ(many + "b", typing.editor.line());
}

// The expectations build on each other. Handing on "bx" adds it after a and b, so the next line
// needs two Ups to reach b, and finding it without the x shows that the edit didn't stay in the
// history.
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
  // In "backspace searches again from where the search began", ap finds apricot, Ctrl+R goes on to
  // apple, and r makes the text "apr", which apple lacks. Backspace returns to the line being
  // typed before it looks for "ap" again, so it finds apricot; going on from apple would give
  // apple.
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
    // Narrow enough for the search prompt to wrap: with two characters looked for, "(failed
    // reverse-i-search)`zz': " is 31 columns before the line itself starts. The check after each
    // byte covers that too.
    Typing typing(Charset::kUtf8, 30);
    for (const char* earlier : {"apple", "banana", "apricot"}) {
      typing.line(earlier);
    }
    // line() types the keys, waits, and only then sends Enter. The case ending in Esc depends on
    // that wait: the Esc is taken alone and gives the line back before Enter comes.
    EXPECT_EQ(c.want + "\n", typing.line(c.keys));
  }
}

TEST(LineEditor, AnotherLineStartsTheUndoListAnew) {
  Typing typing(Charset::kUtf8, 30);
  typing.line("first");
  // Brought back by Up, or found by a search: nothing of the line typed
  // before comes back.
  EXPECT_EQ("first\n", typing.line("x" + kUp + "\x1f\x1f"));
  // End takes the line found, and endSearch() forgets the edits, so the undo after it has neither
  // y nor the empty line to go back to.
  EXPECT_EQ("first\n", typing.line("y\x12"
                                   "fi" +
                                   kEndKey + "\x1f"));
}

// 张三 is the bytes d5 c5 c8 fd, and c5 c8 would match at offset 1 in a plain byte search. findIn()
// steps from offset 0 to 2, so it finds nothing and the line stays empty.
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
  // Prompt and line are 16 columns on rows of 10, so the end is on row 1 only if the drawing began
  // on row 0.
  EXPECT_EQ(1u, typing.screen.cursorRow());
  typing.type(kHome);
  EXPECT_EQ(0u, typing.screen.cursorRow());
}

TEST(LineEditor, CtrlRAtOnceSearchesForTheLastSearchedText) {
  Typing typing(Charset::kUtf8, 30);
  for (const char* earlier : {"banana", "apple"}) typing.line(earlier);
  EXPECT_EQ("banana\n", typing.line("\x12"
                                    "ban"));
  // The first Ctrl+R starts a search with no text; the second, finding it empty, takes the last
  // searched text, "ban", and looks for it. That text has to outlast the line it was typed for.
  EXPECT_EQ("banana\n", typing.line("\x12\x12"));
}

TEST(LineEditor, SearchShowsWhatItLooksFor) {
  Typing typing(Charset::kGbk, 40);
  typing.line(kZhangGbk + kSanGbk);
  typing.type("\x12" + kSanGbk);
  EXPECT_EQ("(reverse-i-search)`" + kSanGbk + "': ",
            typing.editor.shownPrompt());
  EXPECT_EQ(kZhangGbk + kSanGbk, typing.editor.line());
  // No line has 三x. A failed search leaves the line last found in place and marks the prompt,
  // which goes on showing all the text typed.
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
    // Typing's constructor has already begun the line without words; this begins it again with
    // them. line() later begins the next line without them.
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
  // Set before the Tab, since type() checks the screen after each byte. The screen's text has no
  // breaks between rows, so the rows are simply joined: "wang  wangwu" is 12 columns, and two
  // spaces and wangxiaoming would make 26, more than 20.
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
  // With the a after it, one byte is left, just enough for the b. The second editor gets one more
  // space, so its line is already full and the Tab must leave it as it is.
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
  // Row 0 is the line left above the listing, rows 1 and 2 are the listing. Row 1 is the one at
  // risk: it fills all 22 columns.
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
  // Compared byte by byte, the common start would run into the second character and leave half of
  // it in the line. The Tab must add nothing, so the a follows 李 directly.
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
  // Row 0 holds the old prompt, and the prompt is drawn again on row 3. The first three names take
  // 16 columns, and the fourth would make 22, so the listing needs rows 1 and 2.
  EXPECT_EQ(3u, listing.screen.cursorRow());
}

TEST(LineEditor, EscThenAKeyIsAltAndTheKeyHoweverLongTheKeyTakes) {
  // Each type() ends with a wait for more keys.
  Typing typing(Charset::kUtf8, 40);
  typing.type("ab cd" + kAlt);
  typing.type("bx");  // Alt+B, then x
  // Outside a search a lone Esc does nothing by itself and is still held after the wait. The bytes
  // that follow complete it as Left, which moves before the x, where y goes in.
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

}  // namespace
