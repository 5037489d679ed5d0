#include "book/text_rule.h"

#include "io/charset.h"

Word::Problem textProblem(std::string_view gbk) {
  // Text is characters that show: GBK's characters, as the line editor
  // knows them too, less the control characters.
  for (size_t at = 0; at < gbk.size();) {
    std::string_view character = nextCharacter(Charset::kGbk, gbk.substr(at));
    // 0xFF, a lead byte at the end, or one whose trail is none.
    if (character.size() !=
            characterSize(Charset::kGbk, static_cast<unsigned char>(gbk[at])) ||
        (character.size() == 2 &&
         !continuesCharacter(Charset::kGbk, character.substr(0, 1),
                             static_cast<unsigned char>(character[1])))) {
      return Word::Problem::kBrokenGbk;
    }
    if (isControl(Charset::kGbk, character)) return Word::Problem::kControl;
    at += character.size();
  }
  return Word::Problem::kNone;
}
