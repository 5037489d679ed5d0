// The line editor on the screen: wide characters at a row's end, changes of
// width on every kind of terminal, and the terminal's answers, late, early,
// split or never.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "io/line_editor.h"
#include "io/line_editor_testing.h"

namespace {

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

TEST(LineEditor, ChangesOfWidthBeforeTheAnswerAreTakenAsOne) {
  // Two or three changes of width close together, the answer to each
  // question coming only after the last: the cursor's row and column before
  // the first are what a terminal that cuts kept, whatever the widths
  // between.
  using Resize = TestingScreen::Resize;
  struct Case {
    Resize how;
    size_t width;
    size_t typed;
    std::vector<size_t> widths;
  };
  const Case cases[] = {
      {Resize::kCuts, 40, 100, {30, 50}},
      {Resize::kCuts, 20, 50, {12, 35}},
      {Resize::kCuts, 30, 70, {50, 20, 45}},
      {Resize::kRewraps, 40, 100, {30, 50}},
      {Resize::kRewraps, 20, 50, {12, 35}},
      {Resize::kCutsTheCursorsLine, 40, 100, {30, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " " << c.typed);
    Typing typing(Charset::kUtf8, c.width, "name: ");
    // Taught the kind by a change of width first, as a terminal that cuts
    // and is known to is.
    typing.type(std::string(c.typed, 'x'));
    typing.resize(c.width + 1, c.how);
    typing.resize(c.width, c.how);
    // Each change asks, and nothing is answered until the last.
    typing.slow = true;
    for (size_t width : c.widths) {
      typing.columns = width;
      typing.screen.resize(width, c.how);
      std::string bytes;
      typing.editor.resize(width, bytes);
      typing.show(bytes);
    }
    typing.slow = false;
    typing.show("");
    typing.check();
    typing.type(kHome + "z");
  }
}

TEST(LineEditor, AnAnswerInTheRowsLastColumnIsTheRowsEnd) {
  // A line that ends a row, on a terminal that rewraps and says that the
  // cursor waiting there stands in the last column: that is where a
  // terminal that rewraps leaves it, not one that cuts.
  Typing typing(Charset::kUtf8, 40, "name: ");
  typing.screen.sayRowEndIsTheLastColumn();
  typing.type(std::string(34 + 40, 'x'));  // two rows of 40, four of 20
  typing.resize(20, TestingScreen::Resize::kRewraps);
  typing.type(kHome + "z");
}

TEST(LineEditor, AChangeOfWidthDuringTheMeasurementSpoilsIt) {
  // The width changes before the terminal answered the measurement's two
  // questions: the answers no longer tell how wide the sample was, and the
  // next line measures again.
  TestingScreen screen(Charset::kUtf8, 40, 2);
  LineEditor editor(Charset::kUtf8);
  std::string bytes;
  screen.show("> ");
  editor.begin("> ", 40, bytes);
  screen.show(bytes);
  std::string answers = screen.answers();
  ASSERT_FALSE(answers.empty());
  bytes.clear();
  screen.resize(30, TestingScreen::Resize::kRewraps);
  editor.resize(30, bytes);
  screen.show(bytes);
  answers += screen.answers();
  std::string_view typed(answers);
  bytes.clear();
  editor.feed(typed, bytes);
  screen.show(bytes);
  EXPECT_EQ(1u, editor.ambiguousColumns());
  std::string_view enter("\r");
  ASSERT_EQ(LineEditor::Event::kLine, editor.feed(enter, bytes));
  screen.show(bytes);
  bytes.clear();
  editor.begin("> ", 30, bytes);
  screen.show(bytes);
  answers = screen.answers();
  typed = answers;
  editor.feed(typed, bytes);
  EXPECT_EQ(2u, editor.ambiguousColumns()) << "not measured again";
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

}  // namespace
