/*
 * Feeds byte strings to a KeyDecoder and compares the keys it gives, spelled as text, with the
 * list expected. One helper turns keys into strings, so that characters, late cursor answers and
 * named keys can stand in one list. A table runs it over both encodings, broken characters, and
 * cut or overlong sequences; a second test adds the pause that tells Esc alone from the start of
 * Alt or a sequence.
 */
#include "io/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The keys `bytes` make, each as the documents name it, a character as "="
// and its bytes; with `pause`, then a while with no byte.
std::vector<std::string> keysOf(Charset charset, const std::string& bytes,
                                bool pause = false) {
  // A fresh decoder for each call: a case that ends in mid-sequence leaves nothing behind for the
  // next.
  KeyDecoder decoder(charset);
  std::vector<std::string> keys;
  auto add = [&](Key key) {
    if (key.isCharacter()) {
      // The key itself carries no bytes, so they are read here at once, before the next take() can
      // overwrite the buffer.
      keys.push_back("=" + decoder.character());
    } else if (key.isCursorReport()) {
      keys.push_back("(answer)");
    } else if (!key.isNone()) {
      // A none adds nothing to the list, so an empty expectation means that no byte gave a key.
      keys.push_back(key.name());
    }
  };
  for (char byte : bytes) add(decoder.take(byte));
  if (pause) add(decoder.pause());
  return keys;
}

TEST(KeyDecoder, BytesMakeKeys) {
  struct Case {
    const char* name;
    Charset charset;
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Charset utf8 = Charset::kUtf8;
  const Charset gbk = Charset::kGbk;
  // Some literals are split because a hex escape runs on over every hex digit after it: "\xe5" and
  // "b" joined would be one escape. In the case one byte overlong, 15 zeros and ";5" make 17
  // parameter bytes against a limit of 16, so D gives nothing, and the next ESC [ clears the
  // overlong mark.
  const Case cases[] = {
      {"characters", utf8, "a\xe5\xbc\xa0", {"=a", "=\xe5\xbc\xa0"}},
      {"a GBK character", gbk, "\xd5\xc5", {"=\xd5\xc5"}},
      {"a GBK trail byte that is ASCII", gbk, "\x81\x41", {"=\x81\x41"}},
      {"a GBK lead byte without its trail",
       gbk,
       "\x81"
       "0",
       {"=0"}},
      {"broken UTF-8 starts anew",
       utf8,
       "\xe5"
       "b\x80\xff",
       {"=b"}},
      {"a UTF-8 C1 control is dropped", utf8, "\xc2\x85", {}},
      {"control keys",
       utf8,
       "\r\t\x7f\x01\x1f\n",
       {"Enter", "Tab", "Backspace", "Ctrl+A", "Ctrl+_", "Ctrl+J"}},
      {"arrows",
       utf8,
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {"Up", "Down", "Right", "Left"}},
      {"home, end and delete, every spelling",
       utf8,
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1b[3~",
       {"Home", "End", "Home", "End", "Home", "End", "Home", "End", "Delete"}},
      {"xterm's Ctrl and Alt arrows",
       utf8,
       "\x1b[1;5D\x1b[1;5C\x1b[1;3D\x1b[1;3C",
       {"Ctrl+Left", "Ctrl+Right", "Alt+Left", "Alt+Right"}},
      {"rxvt's Ctrl arrows", utf8, "\x1bOd\x1bOc", {"Ctrl+Left", "Ctrl+Right"}},
      {"modifiers that are the same key",
       utf8,
       "\x1b[1;2D\x1b[1;5A\x1b[3;5~\x1b[1;0C",
       {"Left", "Up", "Delete", "Right"}},
      {"alt keys",
       utf8,
       "\x1b"
       "b\x1b\x7f\x1b\x1b"
       "f",
       {"Alt+B", "Alt+Backspace", "Alt+F"}},
      {"ctrl+x and a key", utf8, "\x18\x15", {"Ctrl+X Ctrl+U"}},
      {"unknown sequences", utf8, "\x1b[5~\x1bOP\x1b[15;2~\x1b[200~", {}},
      {"a late answer to where the cursor is",
       utf8,
       "\x1b[12;5R",
       {"(answer)"}},
      {"F3, never an answer", utf8, "\x1bOR\x1b[5R", {}},
      // rxvt's Ctrl+Right is ESC O c; ESC [ and c is only ever an answer.
      {"who the terminal is, never a key",
       utf8,
       "\x1b[>41;379;0c\x1b[?6c\x1bOc",
       {"Ctrl+Right"}},
      {"a sequence cut by a control byte", utf8, "\x1b[1\x02", {"Ctrl+B"}},
      {"an overlong sequence is dropped whole",
       utf8,
       "a\x1b[" + std::string(40, '1') + "Cx",
       {"=a", "=x"}},
      {"a sequence just short of overlong",
       utf8,
       "\x1b[" + std::string(KeyDecoder::kLongestParameters, '1') + "C",
       {"Right"}},
      // Ctrl+Left with one parameter byte too many moves no word.
      {"a sequence one byte overlong, then one that is not",
       utf8,
       "\x1b[" + std::string(KeyDecoder::kLongestParameters - 1, '0') +
           ";5D\x1b[D",
       {"Left"}},
      {"a broken GBK character, a control key, then a letter",
       gbk,
       "\x81\x02"
       "a",
       {"Ctrl+B", "=a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.keys, keysOf(c.charset, c.bytes)) << c.name;
  }
}

TEST(KeyDecoder, EscAloneIsAKeyAfterAPause) {
  EXPECT_EQ(std::vector<std::string>{"Esc"},
            keysOf(Charset::kUtf8, "\x1b", true));
  // After a whole character the decoder is back in its text state, where pause() gives none.
  EXPECT_EQ(std::vector<std::string>{"=a"}, keysOf(Charset::kUtf8, "a", true));
}

}  // namespace
