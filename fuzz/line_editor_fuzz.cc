// Types arbitrary keys into the line editor, on a screen of arbitrary width
// after one of a few prompts, in either encoding, and checks after every byte:
// - every line handed on is text of the console's encoding, with no control
//   character, and ends in its one line feed;
// - the screen shows the prompt and the line, and nothing else (the screen
//   is io/testing_screen.h, which plays the bytes back as a terminal does);
// - the cursor stays within the line, at a character's start, and the
//   screen's cursor stands where the editor's is; it never goes above the
//   prompt.
// The first byte picks the encoding and the width, the second the prompt.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
  if (size < 2) return 0;
  const Charset charset = data[0] & 1 ? Charset::kUtf8 : Charset::kGbk;
  const size_t columns = 2 + (data[0] >> 1) % 60;
  // An empty prompt, a short one, and one that fills a 10-column row, each in
  // the console's encoding.
  const char* const gbkPrompts[] = {"", "\xd0\xd5\xc3\xfb\xa3\xba",
                                    "abcd\xd5\xc5\xcd\xf5\xa3\xba"};
  const char* const utf8Prompts[] = {
      "", "\xe5\xa7\x93\xe5\x90\x8d\xef\xbc\x9a",
      "abcd\xe5\xbc\xa0\xe7\x8e\x8b\xef\xbc\x9a"};
  const std::string prompt =
      (charset == Charset::kGbk ? gbkPrompts : utf8Prompts)[data[1] % 3];

  LineEditor editor(charset);
  TestingScreen screen(charset, columns);
  auto begin = [&] {
    screen = TestingScreen(charset, columns);
    screen.show(prompt);
    std::string bytes;
    editor.begin(prompt, columns, bytes);
    screen.show(bytes);
  };
  begin();
  for (size_t i = 2; i < size; ++i) {
    std::string bytes;
    LineEditor::Event event = editor.feed(static_cast<char>(data[i]), bytes);
    screen.show(bytes);
    check(screen.strayBytes == 0, "the editor wrote what no terminal shows");
    check(!screen.aboveTop, "the cursor went above the prompt");
    const std::string& line = editor.line();
    if (event == LineEditor::Event::kEndOfInput) {
      check(line.empty(), "the input ended with a line being typed");
      begin();
      continue;
    }
    if (event == LineEditor::Event::kLine) {
      check(!line.empty() && line.back() == '\n', "a line without its end");
      std::string_view text(line.data(), line.size() - 1);
      check(text.find('\n') == std::string_view::npos, "two lines in one");
      check(charset == Charset::kGbk ? isText(text) : isUtf8Text(text),
            "a line handed on is no text");
      begin();
      continue;
    }
    check(editor.cursor() <= line.size(), "the cursor left the line");
    check(screen.text() == prompt + line,
          "the screen shows other than the prompt and the line");
    check(screen.charactersBeforeCursor() ==
              charactersIn(charset, prompt) +
                  charactersIn(charset, std::string_view(line).substr(
                                            0, editor.cursor())),
          "the screen's cursor is not where the editor's is");
  }
  return 0;
}
