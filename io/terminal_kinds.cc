#include "io/terminal_kinds.h"

#include <cstddef>

Reflow reflowOfDeviceAttributes(std::string_view parameters) {
  if (parameters.empty() || parameters.front() != '>') return Reflow::kUnknown;
  size_t kind = 0;
  size_t digits = 0;
  for (char c : parameters.substr(1)) {
    if (c == ';') break;
    if (c < '0' || c > '9' || ++digits > 5) return Reflow::kUnknown;
    kind = kind * 10 + static_cast<size_t>(c - '0');
  }
  if (digits == 0) return Reflow::kUnknown;
  switch (kind) {
    case 41:  // XTerm
    case 85:  // rxvt-unicode
      return Reflow::kCuts;
    case 83:  // GNU screen
    case 84:  // tmux
      return Reflow::kRewraps;
    default:
      return Reflow::kUnknown;
  }
}

Reflow reflowOfNames(const char* term, const char* xtermVersion,
                     const char* tmux, const char* sty) {
  if (term != nullptr) {
    std::string_view name(term);
    if (name == "linux" || name.substr(0, 4) == "rxvt") return Reflow::kCuts;
  }
  if (xtermVersion != nullptr && tmux == nullptr && sty == nullptr) {
    return Reflow::kCuts;
  }
  return Reflow::kUnknown;
}
