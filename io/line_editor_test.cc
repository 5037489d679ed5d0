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

// 张, 王, 李 and 三 in UTF-8 and in GBK.
const std::string kZhang = "\xe5\xbc\xa0";
const std::string kWang = "\xe7\x8e\x8b";
const std::string kLi = "\xe6\x9d\x8e";
const std::string kSan = "\xe4\xb8\x89";
const std::string kZhangGbk = "\xd5\xc5";
const std::string kWangGbk = "\xcd\xf5";
const std::string kLiGbk = "\xc0\xee";
const std::string kSanGbk = "\xc8\xfd";

// How many characters `text` shows: a mark that combines is none.
size_t shownCharacters(Charset charset, std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    size_t size = characterSize(charset, static_cast<unsigned char>(text[i]));
    if (size == 0 || i + size > text.size()) size = 1;
    if (!combines(charset, text.substr(i, size))) ++count;
    i += size;
  }
  return count;
}

// Names to complete from.
class Names final : public Completions {
 public:
  explicit Names(std::vector<std::string> names) : names_(std::move(names)) {}
  [[nodiscard]] std::vector<std::string> words() const override {
    return names_;
  }

 private:
  std::vector<std::string> names_;
};

// An editor on a screen of `columns` after `prompt`, typed into a byte at a
// time; after every byte the screen must show the prompt and the line (below
// `above`, what the test expects there), with the cursor on the character it
// stands before. The screen answers CSI 6n unless told not to; then every
// wait for an answer ends with pause(), as when none comes.
struct Typing {
  Typing(Charset encoding, size_t width, std::string before = "> ",
         size_t ambiguous = 1, bool answers = true)
      : charset(encoding),
        columns(width),
        prompt(std::move(before)),
        editor(encoding),
        screen(encoding, width, ambiguous, answers) {
    screen.show(prompt);
    begin();
  }

  void begin(const Completions* completions = nullptr) {
    std::string bytes;
    editor.begin(prompt, columns, bytes, completions);
    show(bytes);
    settle();
  }

  // Shows what the editor drew, and hands it what the terminal answered.
  void show(std::string bytes) {
    for (;;) {
      screen.show(bytes);
      std::string answers = screen.answers();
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
    std::string_view after = std::string_view(editor.line()).substr(editor.cursor());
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

  // The screen is now `width` wide, and took it as `how` says.
  void resize(size_t width, TestingScreen::Resize how) {
    columns = width;
    screen.resize(width, how);
    std::string bytes;
    editor.resize(width, bytes);
    show(bytes);
    settle();
    check();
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

}  // namespace
