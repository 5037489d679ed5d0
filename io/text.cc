#include "io/text.h"

#include <forward_list>
#include <string>

#include "io/encoding.h"

std::string_view Text::shown() const {
  if (shown_.data() == nullptr) {
    // Each form in a node of its own, which never moves, so that a view of
    // it stays good for the run.
    static std::forward_list<std::string> forms;
    shown_ = forms.emplace_front(shownForm(gbk_));
  }
  return shown_;
}
