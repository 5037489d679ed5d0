#include "io/key_decoder.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlX = '\x18';

bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7e; }
// A parameter or intermediate byte of an escape sequence.
bool isWithin(unsigned char c) { return c >= 0x20 && c <= 0x3f; }

}  // namespace

size_t escapeParameter(std::string_view parameters, size_t index, size_t none) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = parameters.find(';', start);
    if (start == std::string_view::npos) return none;
    ++start;
  }
  size_t value = 0;
  bool any = false;
  for (size_t i = start; i < parameters.size() && parameters[i] != ';'; ++i) {
    if (parameters[i] < '0' || parameters[i] > '9' || value > 99999) {
      return none;
    }
    value = value * 10 + static_cast<size_t>(parameters[i] - '0');
    any = true;
  }
  return any ? value : none;
}

std::string Key::name() const {
  static constexpr std::string_view kNamed[] = {
      "Up", "Down", "Left", "Right", "Home", "End", "Delete", "Esc"};
  auto c = static_cast<char>(code_);
  switch (kind_) {
    case Kind::kNone:
    case Kind::kCharacter:
    case Kind::kCursorReport:
      return "";
    case Kind::kByte:
      if (c == '\r') return "Enter";
      if (c == '\t') return "Tab";
      if (c == '\x7f') return "Backspace";
      return std::string("Ctrl+") + static_cast<char>(c | 0x40);
    case Kind::kAlt:
      if (c == '\x7f' || c == '\b') return "Alt+Backspace";
      return std::string("Alt+") +
             static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    case Kind::kCtrlX:
      return "Ctrl+X " + byte(c).name();
    case Kind::kNamed: {
      std::string held = held_ == Modifier::kCtrl  ? "Ctrl+"
                         : held_ == Modifier::kAlt ? "Alt+"
                                                   : "";
      return held + std::string(kNamed[code_]);
    }
  }
  return "";
}

Key KeyDecoder::take(char byte) {
  auto c = static_cast<unsigned char>(byte);
  switch (state_) {
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        parameters_.clear();
        overlong_ = false;
        return {};
      }
      if (byte == kEscape) return {};  // the first Esc is dropped
      state_ = State::kText;
      return Key::alt(byte);
    case State::kCsi:
      if (isWithin(c)) {
        if (parameters_.size() < kLongestParameters) {
          parameters_ += byte;
        } else {
          overlong_ = true;
        }
        return {};
      }
      state_ = State::kText;
      // A byte that belongs to no sequence cuts it: that byte is taken alone.
      if (!isFinal(c)) break;
      return csiKey(byte);
    case State::kSs3:
      state_ = State::kText;
      parameters_.clear();
      if (isFinal(c)) return sequenceKey(byte);
      break;
    case State::kCtrlX:
      state_ = State::kText;
      return Key::ctrlX(byte);
    case State::kText:
      break;
  }
  return textKey(byte);
}

Key KeyDecoder::pause() {
  if (state_ != State::kEscape) return {};
  state_ = State::kText;
  return Key::named(Key::Named::kEscape);
}

void KeyDecoder::reset() {
  state_ = State::kText;
  character_.clear();
  missing_ = 0;
}

Key KeyDecoder::textKey(char byte) {
  auto c = static_cast<unsigned char>(byte);
  if (missing_ > 0) {
    if (continuesCharacter(charset_, character_, c)) {
      character_ += byte;
      if (--missing_ > 0) return {};
      return isControl(charset_, character_) ? Key() : Key::character();
    }
    missing_ = 0;  // a broken character is dropped; this byte starts anew
  }
  character_.clear();
  size_t size = characterSize(charset_, c);
  if (size == 0) return {};
  character_ += byte;
  if (size > 1) {
    missing_ = size - 1;
    return {};
  }
  if (!isControl(charset_, character_)) return Key::character();
  if (byte == kEscape) {
    state_ = State::kEscape;
    return {};
  }
  if (byte == kCtrlX) {
    state_ = State::kCtrlX;
    return {};
  }
  return Key::byte(byte);
}

Key KeyDecoder::csiKey(char final) const {
  if (overlong_) return {};
  // xterm's Ctrl+F3 is ESC [ 1 ; 5 R too, and is taken for an answer.
  if (final == 'R' && escapeParameter(parameters_, 1, 0) != 0) {
    return Key::cursorReport();
  }
  // No key ends ESC [ with c: it is an answer to who the terminal is, which
  // terminal_answers.h takes before it comes here.
  if (final == 'c') return {};
  return sequenceKey(final);
}

Key KeyDecoder::sequenceKey(char final) const {
  using Named = Key::Named;
  using Modifier = Key::Modifier;
  // xterm's modifiers: 1 and the sum of Shift 1, Alt 2 and Ctrl 4. They are
  // kept for Left and Right, where they make a move by a word; any other key
  // is the same key with them.
  size_t sum = escapeParameter(parameters_, 1, 1);
  size_t modifiers = sum > 1 ? sum - 1 : 0;
  Modifier held = (modifiers & 4) != 0   ? Modifier::kCtrl
                  : (modifiers & 2) != 0 ? Modifier::kAlt
                                         : Modifier::kNone;
  switch (final) {
    case 'A':
      return Key::named(Named::kUp);
    case 'B':
      return Key::named(Named::kDown);
    case 'C':
      return Key::named(Named::kRight, held);
    case 'D':
      return Key::named(Named::kLeft, held);
    case 'c':  // rxvt's Ctrl+Right and Ctrl+Left, ESC O c and ESC O d
      return Key::named(Named::kRight, Modifier::kCtrl);
    case 'd':
      return Key::named(Named::kLeft, Modifier::kCtrl);
    case 'H':
      return Key::named(Named::kHome);
    case 'F':
      return Key::named(Named::kEnd);
    case '~':  // ESC [ n ~, perhaps with modifiers after a semicolon
      switch (escapeParameter(parameters_, 0, 0)) {
        case 1:
        case 7:
          return Key::named(Named::kHome);
        case 3:
          return Key::named(Named::kDelete);
        case 4:
        case 8:
          return Key::named(Named::kEnd);
        default:
          return {};
      }
    default:
      return {};  // any other
  }
}
