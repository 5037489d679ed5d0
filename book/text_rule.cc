#include "book/text_rule.h"

#include "io/charset.h"

Word::Problem textProblem(std::string_view gbk) {
  // Text is characters that show: GBK's characters, as the line editor
  // knows them too, less the control characters.
  for (size_t at = 0; at < gbk.size();) {
    size_t size =
        characterSize(Charset::kGbk, static_cast<unsigned char>(gbk[at]));
    if (size == 0) return Word::Problem::kBrokenGbk;  // 0xFF
    if (size == 2 &&
        (at + 1 == gbk.size() ||
         !continuesCharacter(Charset::kGbk, gbk.substr(at, 1),
                             static_cast<unsigned char>(gbk[at + 1])))) {
      return Word::Problem::kBrokenGbk;
    }
    if (isControl(Charset::kGbk, gbk.substr(at, size))) {
      return Word::Problem::kControl;
    }
    at += size;
  }
  return Word::Problem::kNone;
}
