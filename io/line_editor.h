// The line editor of a terminal, as a pure function of the keys typed: bytes
// go in, and out come the line to hand on and the bytes that draw it on the
// screen. It edits characters of the console's encoding (charset.h), never
// bytes, and keeps the lines typed earlier in the run. The terminal itself,
// its mode, width and signals, is terminal_posix.h's business.
//
// Its parts: the key decoder (key_decoder.h) makes keys of the bytes; the
// table of bindings (key_bindings.h), readline's Emacs mode as it binds them
// by default, says what each key does; the line's text (line_text.h) holds
// the text, the cursor, undo and the ring of texts removed. The editor keeps
// the rest: the table's dispatch, the lines typed earlier and their search,
// Tab, where the line lies on the screen, and the questions to the terminal.
//
// Where a terminal answers CSI 6n with where its cursor is, the editor asks
// it how wide a character of ambiguous width is there, at the first line
// that leaves room to show one after its prompt; and after each change of
// width, where the cursor went, so that the line is drawn anew where it now
// stands. It does without an answer (see patience()).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/charset.h"
#include "io/completions.h"
#include "io/key_bindings.h"
#include "io/key_decoder.h"
#include "io/line_text.h"
#include "io/terminal_answers.h"
#include "io/terminal_kinds.h"

class LineEditor {
 public:
  enum class Event {
    kNone,        // still editing
    kLine,        // Enter: line() is ready to hand on
    kEndOfInput,  // Ctrl+D on an empty line
  };

  // The longest line taken, in bytes; what is typed past it is dropped.
  static constexpr size_t kLongestLine = LineText::kLongest;
  // How many earlier lines Up reaches back to.
  static constexpr size_t kHistoryLines = 100;
  // feed() stops once it has drawn this many bytes, for its caller to write
  // them: a long run of keys is drawn as it goes, never kept whole.
  static constexpr size_t kScreenBatch = size_t{64} * 1024;

  explicit LineEditor(Charset charset)
      : charset_(charset), decoder_(charset), text_(charset) {}

  // The terminal is one known by its names to cut its rows at a change of
  // width (xterm, rxvt, the Linux console: reflowOfNames()): so taken where
  // no answer has told how it takes one.
  void expectRowsCut() { expected_ = Reflow::kCuts; }

  // Starts a new line on a screen `columns` wide, whose cursor stands right
  // after `prompt`: what was written since the last line feed. Adds to
  // `screen` what puts the terminal's cursor where the line begins. Tab
  // completes from `completions` in this line, where they are given; the
  // editor keeps nothing of them after it.
  void begin(std::string_view prompt, size_t columns, std::string& screen,
             const ConsoleCompletions* completions = nullptr);

  // Takes the bytes typed from the front of `typed`, and any it kept from
  // earlier, until one of them ends the line, none is left, or `screen`
  // holds kScreenBatch bytes, and adds to `screen` what shows their effect;
  // `typed` keeps what was not taken, and holding() says whether bytes it
  // kept wait. On kLine the line is line(), and the cursor is at the start
  // of the next screen line; begin() starts another, and feed() goes on
  // with what is left, even with nothing more typed.
  Event feed(std::string_view& typed, std::string& screen);
  // Whether keys kept while an answer was awaited wait to be taken by the
  // next feed(), with nothing more typed.
  [[nodiscard]] bool holding() const { return replayed_ < replay_.size(); }

  // The screen is now `columns` wide: asks the terminal where its cursor
  // is, and draws the line anew once it knows, or once pause() says that no
  // answer came.
  void resize(size_t columns, std::string& screen);

  // How many milliseconds to wait for the next byte before pause(), while
  // the editor waits for bytes that may never come: in a search, the rest of
  // what may be an escape sequence, or the terminal's answer to where its
  // cursor is, keys typed meanwhile kept until it knows (a few KiB of them
  // at most: a terminal that lets more through is not answering). 0 while it
  // waits for nothing, as long as the next key takes.
  [[nodiscard]] int patience() const;

  // No byte came within patience(): a lone Esc in a search is the Esc key
  // that ends it, and no answer from the terminal is coming (a character of
  // ambiguous width is then one column, and the terminal rewraps its rows).
  // An answer that still comes is dropped, never taken for a later
  // question's. Goes on with the keys kept, as feed() does.
  Event pause(std::string& screen);

  // Whether answers to the editor's questions are still on their way from
  // a terminal that answers (TerminalAnswers::owing()), and a byte typed
  // after the last line, taken for them: what is not theirs is dropped.
  [[nodiscard]] bool owesAnswers() const { return answers_.owing(); }
  void dropOwedAnswer(char byte);

  // Draws the prompt and the line anew at the start of the cursor's screen
  // line, on a screen `columns` wide, as after the program was stopped and
  // the shell wrote its own.
  void redraw(size_t columns, std::string& screen);

  // The line as it stands: after kLine, the line handed on, with its line
  // feed.
  [[nodiscard]] const std::string& line() const { return text_.text(); }
  // Where the cursor is in line(), in bytes: always at a character's start.
  [[nodiscard]] size_t cursor() const { return text_.cursor(); }
  // What stands before the line on the screen: the prompt, or while
  // searching, the search's own.
  [[nodiscard]] std::string shownPrompt() const;
  // How many columns a character of ambiguous width takes, as measured.
  [[nodiscard]] size_t ambiguousColumns() const { return ambiguous_; }

 private:
  // Where a character lies on the screen: its row below the prompt's first
  // one, and its column.
  using Place = ScreenPlace;

  // What the last key did, for the keys whose effect hangs on it: a kill
  // joins the one before, typing joins the undo step before, Alt+Y follows
  // Ctrl+Y, and a second Tab lists.
  enum class Last { kOther, kInsert, kKill, kYank, kTab };
  // An incremental search of the history.
  struct Search {
    bool on = false;
    bool backward = true;
    bool failed = false;
    std::string text;
    std::string lineBefore;  // the line and cursor to give back on Ctrl+G
    size_t cursorBefore = 0;
    size_t entryBefore = 0;
  };

  // A byte typed, through answers_; the keys it gives, or one of them.
  Event take(char byte, std::string& screen);
  // `keys` stays valid throughout: nothing here takes another byte through
  // answers_.
  Event takeKeys(std::string_view keys, std::string& screen);
  Event takeKey(char byte, std::string& screen);
  void keepWhileAsking(char byte, std::string& screen);
  // An answer the terminal gave; then, once none is awaited, what they
  // told, with the keys kept taken.
  void heard(const TerminalAnswers::Answer& answer, std::string& screen);
  void answered(std::string& screen);
  Event handle(Key key, std::string& screen);
  // Does what `command` does, `last` being what the key before it did.
  Event run(Command command, Last last, std::string& screen);
  Event typeCharacter(Last last, std::string& screen);
  // Where a command that moves the cursor takes it; npos for any other.
  [[nodiscard]] size_t movedTo(Command command) const;
  // What a command that removes text removes; nothing for any other.
  struct Span {
    size_t from;
    size_t to;
  };
  [[nodiscard]] std::optional<Span> killedBy(Command command) const;

  void startSearch(bool backward, std::string& screen);
  Event searchKey(Key key, std::string& screen);
  void searchFor(size_t from, bool includeFrom);
  // Where `wanted` first stands in `text` from a character's start, or npos.
  [[nodiscard]] size_t findIn(std::string_view text,
                              std::string_view wanted) const;
  void endSearch();
  void recall(size_t entry, std::optional<size_t> cursor = std::nullopt);

  void insert(std::string_view text, bool newStep, std::string& screen);
  // Tab; `again` for a Tab right after another.
  void complete(bool again, std::string& screen);
  void listCompletions(const std::vector<std::string>& words,
                       std::string& screen);

  // The place the screen's cursor reaches after `text` is written from
  // `from`, the way a terminal wraps it.
  [[nodiscard]] Place advance(Place from, std::string_view text) const;
  [[nodiscard]] Place promptEnd() const {
    return advance({0, 0}, promptShown_);
  }
  // The columns `text` takes, were the row as wide as it needs.
  [[nodiscard]] size_t columnsOf(std::string_view text) const;
  // Where the character at byte `at` of the line stands; for the line's
  // end, where the next character would.
  [[nodiscard]] Place placeOf(size_t at) const;
  void moveTo(Place to, std::string& screen);
  // After writing from `from` to `end`: where `end` is a row's start, the
  // terminal's cursor waits at the end of the row above, past the last
  // column; it is brought down to the row's start, where the editor counts
  // it.
  void stepPastFullRow(Place from, Place end, std::string& screen);
  // The three ways the line is drawn: the line after the prompt, which
  // stays; the prompt and the line, from the start of the prompt's first
  // row, at cursorRow_ rows above the cursor; and the same after a change of
  // width, from where the terminal's answer, or its want, says the prompt
  // now starts.
  void drawLine(std::string& screen);
  // After text removed from the line's end, the cursor now there.
  void eraseAfterEnd(std::string& screen);
  void drawPromptAndLine(std::string& screen);
  void drawAtNewWidth(std::string& screen);
  // Writes the line from `from`, where the screen's cursor stands, and puts
  // the cursor on its character.
  void writeLine(Place from, std::string& screen);
  // Ends the screen's line after the line, the cursor at `end`, its end.
  static void endLine(Place end, std::string& screen);
  Event enter(std::string& screen);

  Charset charset_;
  KeyDecoder decoder_;
  LineText text_;

  // Layout: the screen's width, the ambiguous width measured, the prompt as
  // given and as shown, and the row of the screen's cursor, counted like a
  // Place's.
  size_t columns_ = 80;
  size_t ambiguous_ = 1;
  std::string prompt_;
  std::string promptShown_;
  size_t cursorRow_ = 0;

  // History: the lines typed earlier, and while a line is typed, each as it
  // shows, edits and all, with the line being typed last.
  std::vector<std::string> history_;
  std::vector<std::string> shown_;
  size_t entry_ = 0;  // the entry of shown_ on the screen
  Search search_;
  std::string lastSearch_;

  Last last_ = Last::kOther;
  const ConsoleCompletions* completions_ = nullptr;

  // The terminal's answers (terminal_answers.h), and what they tell: where
  // the cursor stood before and after the sample, and whether the width is
  // measured, or asked.
  using Question = TerminalAnswers::Question;
  TerminalAnswers answers_;
  std::optional<Place> beforeSample_;
  std::optional<Place> afterSample_;
  bool measured_ = false;
  std::string kept_;     // keys typed while an answer is awaited
  std::string replay_;   // keys kept, to take once it came
  size_t replayed_ = 0;  // how many of them were taken
  // How the terminal takes a change of width, once an answer told; until
  // then, as its names or its answer to who it is say, or as most do.
  Reflow reflow_ = Reflow::kUnknown;
  Reflow expected_ = Reflow::kRewraps;
  // After a change of width, until the answer: where the cursor would be
  // now if the terminal rewrapped its rows, and whether the line's end then
  // fills a row; its column and row if it cut them; and the answer.
  struct WidthChange {
    Place rewrapped;
    bool endsARow;
    size_t cutColumn;
    size_t rowIfCut;
    std::optional<Place> answer;
  };
  std::optional<WidthChange> widthChange_;
};
