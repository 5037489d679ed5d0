// Types arbitrary keys into the line editor, on a screen of arbitrary width
// after one of a few prompts, in either encoding, and checks after every byte:
// - every line handed on is text of the console's encoding, with no control
//   character, and ends in its one line feed;
// - the screen shows the prompt and the line, and nothing else (the screen
//   is io/testing_screen.h, which plays the bytes back as a terminal does);
// - the cursor stays within the line, at a character's start, and the
//   screen's cursor stands where the editor's is; it never goes above the
//   prompt.
// - a change of width draws the line once at the new width, on a screen
//   that rewraps its rows, whether it answers where its cursor is or not.
// The first byte picks the encoding and the width, the second the prompt,
// the third the terminal; a byte 0xFF, which no key has, changes the width
// to what the byte after it says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "io/charset.h"
#include "io/line_editor.h"
#include "io/testing_screen.h"

namespace {

// UTF-8 by a reading of its own: the shortest form of a code point up to
// U+10FFFF that is no surrogate, and no control character.
bool isUtf8Text(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char first = byte(i);
    size_t size = first < 0x80         ? 1
                  : (first >> 5) == 6  ? 2
                  : (first >> 4) == 14 ? 3
                  : (first >> 3) == 30 ? 4
                                       : 0;
    if (size == 0 || i + size > text.size()) return false;
    uint32_t c = size == 1 ? first : first & (0x7f >> size);
    for (size_t k = 1; k < size; ++k) {
      if ((byte(i + k) & 0xc0) != 0x80) return false;
      c = c << 6 | (byte(i + k) & 0x3f);
    }
    const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[size] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
      return false;
    }
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;
    i += size;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const Charset charset = data[0] & 1 ? Charset::kUtf8 : Charset::kGbk;
  size_t columns = 2 + (data[0] >> 1) % 60;
  // An empty prompt, a short one, and one that fills a 10-column row, each in
  // the console's encoding.
  const char* const gbkPrompts[] = {"", "\xd0\xd5\xc3\xfb\xa3\xba",
                                    "abcd\xd5\xc5\xcd\xf5\xa3\xba"};
  const char* const utf8Prompts[] = {
      "", "\xe5\xa7\x93\xe5\x90\x8d\xef\xbc\x9a",
      "abcd\xe5\xbc\xa0\xe7\x8e\x8b\xef\xbc\x9a"};
  const std::string prompt =
      (charset == Charset::kGbk ? gbkPrompts : utf8Prompts)[data[1] % 3];
  // The terminal: whether it answers where its cursor is, how wide it shows
  // a character of ambiguous width; and whether Tab has words to complete
  // from.
  // A terminal that does not answer is taken to show them one column wide,
  // and so is one too narrow to measure them by, after the prompt.
  const bool answers = (data[2] & 1) != 0;
  const size_t ambiguous =
      answers && (data[2] & 2) != 0 && columns >= 13 ? 2 : 1;
  // A terminal that cuts its rows is told from one that rewraps them by the
  // cursor's column, and where the two agree it is taken as rewrapping: the
  // unit tests hold the editor to cut rows where they differ.
  const auto how = TestingScreen::Resize::kRewraps;
  // Words to complete from, in the console's encoding: 张三, 张三丰, ab, abc.
  const ConsoleWordList words(
      charset == Charset::kGbk
          ? std::vector<std::string>{"\xd5\xc5\xc8\xfd",
                                     "\xd5\xc5\xc8\xfd\xb7\xe1", "ab", "abc"}
          : std::vector<std::string>{"\xe5\xbc\xa0\xe4\xb8\x89",
                                     "\xe5\xbc\xa0\xe4\xb8\x89\xe4\xb8\xb0",
                                     "ab", "abc"});
  const ConsoleCompletions* completions = (data[2] & 8) != 0 ? &words : nullptr;

  LineEditor editor(charset);
  TestingScreen screen(charset, columns, ambiguous, answers);
  // Shows what the editor drew, hands it what the terminal answered, and,
  // where it waits, lets the wait end.
  auto show = [&](std::string bytes) {
    LineEditor::Event event = LineEditor::Event::kNone;
    for (;;) {
      screen.show(bytes);
      std::string said = screen.answers();
      bytes.clear();
      if (!said.empty()) {
        std::string_view rest(said);
        event = editor.feed(rest, bytes);
      } else if (!answers && editor.patience() > 0) {
        event = editor.pause(bytes);
      } else {
        return event;
      }
      if (event != LineEditor::Event::kNone) {
        screen.show(bytes);
        return event;
      }
    }
  };
  auto begin = [&] {
    screen = TestingScreen(charset, columns, ambiguous, answers);
    screen.show(prompt);
    std::string bytes;
    editor.begin(prompt, columns, bytes, completions);
    show(bytes);
  };
  begin();
  bool listed = false;  // Tab's listing stands above the line
  for (size_t i = 3; i < size; ++i) {
    std::string bytes;
    LineEditor::Event event = LineEditor::Event::kNone;
    if (data[i] == 0xff && i + 1 < size) {
      // No byte of text or of a key: a change of the screen's width.
      columns = 2 + data[++i] % 60;
      screen.resize(columns, how);
      editor.resize(columns, bytes);
    } else {
      char byte = static_cast<char>(data[i]);
      std::string_view one(&byte, 1);
      event = editor.feed(one, bytes);
      listed = listed || (completions != nullptr && byte == '\t');
    }
    if (event == LineEditor::Event::kNone)
      event = show(bytes);
    else
      screen.show(bytes);
    check(screen.strayBytes == 0, "the editor wrote what no terminal shows");
    check(!screen.aboveTop, "the cursor went above the prompt");
    const std::string& line = editor.line();
    if (event == LineEditor::Event::kEndOfInput) {
      check(line.empty(), "the input ended with a line being typed");
      begin();
      listed = false;
      continue;
    }
    if (event == LineEditor::Event::kLine) {
      check(!line.empty() && line.back() == '\n', "a line without its end");
      std::string_view text(line.data(), line.size() - 1);
      check(text.find('\n') == std::string_view::npos, "two lines in one");
      check(charset == Charset::kGbk ? isText(text) : isUtf8Text(text),
            "a line handed on is no text");
      begin();
      listed = false;
      continue;
    }
    check(editor.cursor() <= line.size(), "the cursor left the line");
    const std::string shown = editor.shownPrompt() + line;
    const std::string all = screen.text();
    check(listed ? all.size() >= shown.size() &&
                       all.compare(all.size() - shown.size(), shown.size(),
                                   shown) == 0
                 : all == shown,
          "the screen shows other than the prompt and the line");
    // Under Tab's listing, an empty prompt and line have no character of
    // their own to stand by.
    const bool nothingBefore =
        shownCharacters(charset, editor.shownPrompt()) +
            shownCharacters(
                charset, std::string_view(line).substr(0, editor.cursor())) ==
        0;
    check((listed && nothingBefore) ||
              screen.cursorBefore(
                  screen.characters() -
                  shownCharacters(
                      charset, std::string_view(line).substr(editor.cursor()))),
          "the screen's cursor is not on the character the editor's is");
  }
  return 0;
}
