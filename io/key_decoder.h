// The keys of a terminal's keyboard, as its bytes spell them: a character of
// the console's encoding, a control key, Alt and a key (Esc, then the key),
// Ctrl+X and a key, and the keys that send an escape sequence (the arrows,
// Home, End, Delete). What each key does is key_bindings.h's to say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/charset.h"

// The number at `index` of an escape sequence's parameters, separated by
// semicolons, or `none` where there is none.
size_t escapeParameter(std::string_view parameters, size_t index, size_t none);

class Key {
 public:
  // The keys that send an escape sequence, and Esc alone.
  enum class Named : uint8_t {
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kDelete,
    kEscape,
  };
  // What was held with a named key: the arrows tell Ctrl and Alt apart.
  enum class Modifier : uint8_t { kNone, kCtrl, kAlt };

  // Nothing yet, or nothing that is a key: dropped.
  constexpr Key() = default;
  // A character that shows; its bytes are the decoder's character().
  static constexpr Key character() { return {Kind::kCharacter, 0}; }
  // A control byte as typed: Ctrl+letter is the letter's low five bits, so
  // byte('\t') is Tab and byte(ctrl('H')) Ctrl+H; 0x7f is Backspace.
  static constexpr Key byte(char c) {
    return {Kind::kByte, static_cast<uint8_t>(c)};
  }
  static constexpr Key ctrl(char letter) {
    return byte(static_cast<char>(letter & 0x1f));
  }
  // Esc and then `c`, as a terminal sends Alt+c.
  static constexpr Key alt(char c) {
    return {Kind::kAlt, static_cast<uint8_t>(c)};
  }
  // Ctrl+X and then the control key `c`.
  static constexpr Key ctrlX(char c) {
    return {Kind::kCtrlX, static_cast<uint8_t>(c)};
  }
  static constexpr Key named(Named key, Modifier held = Modifier::kNone) {
    return {Kind::kNamed, static_cast<uint8_t>(key), held};
  }
  // No key: the terminal's answer to where its cursor is (ESC [ row ; column
  // R), come after the editor stopped waiting for it.
  static constexpr Key cursorReport() { return {Kind::kCursorReport, 0}; }

  [[nodiscard]] constexpr bool isNone() const { return kind_ == Kind::kNone; }
  [[nodiscard]] constexpr bool isCharacter() const {
    return kind_ == Kind::kCharacter;
  }
  [[nodiscard]] constexpr bool isCursorReport() const {
    return kind_ == Kind::kCursorReport;
  }
  // The key as the README and the manual pages name it: "Ctrl+B", "Alt+<",
  // "Left", "Ctrl+Left", "Ctrl+X Ctrl+U", "Backspace", "Enter", "Tab".
  [[nodiscard]] std::string name() const;

  friend constexpr bool operator==(Key a, Key b) {
    return a.kind_ == b.kind_ && a.code_ == b.code_ && a.held_ == b.held_;
  }
  friend constexpr bool operator!=(Key a, Key b) { return !(a == b); }

 private:
  enum class Kind : uint8_t {
    kNone,
    kCharacter,
    kByte,
    kAlt,
    kCtrlX,
    kNamed,
    kCursorReport
  };
  constexpr Key(Kind kind, uint8_t code, Modifier held = Modifier::kNone)
      : kind_(kind), code_(code), held_(held) {}

  Kind kind_ = Kind::kNone;
  uint8_t code_ = 0;
  Modifier held_ = Modifier::kNone;
};

// Takes the bytes typed one at a time and gives a key once its bytes are
// whole. A character's bytes wait in one buffer, an escape sequence's
// parameters in another. A broken character is dropped, and the byte that
// broke it starts anew; a character that is a control character is dropped
// too (a UTF-8 C1 control). An escape sequence cut by a byte that belongs to
// none is dropped, and that byte taken as itself; one whose parameters are
// longer than kLongestParameters is dropped whole, up to its final byte.
class KeyDecoder {
 public:
  static constexpr size_t kLongestParameters = 16;

  explicit KeyDecoder(Charset charset) : charset_(charset) {}

  // Takes one byte; gives the key it ends, or none.
  Key take(char byte);
  // No byte came for a while: a lone Esc is the Esc key.
  Key pause();
  // True while the bytes taken may be a lone Esc, or its start.
  [[nodiscard]] bool waitingAfterEscape() const {
    return state_ == State::kEscape;
  }
  // The bytes of the character of the last text key that take() gave.
  [[nodiscard]] const std::string& character() const { return character_; }
  // Forgets any key begun and not ended, for a new line.
  void reset();

 private:
  enum class State { kText, kEscape, kCsi, kSs3, kCtrlX };

  Key textKey(char byte);
  // The key, or answer, that ends ESC [ with `final`.
  [[nodiscard]] Key csiKey(char final) const;
  [[nodiscard]] Key sequenceKey(char final) const;

  Charset charset_;
  State state_ = State::kText;
  std::string character_;   // a character's bytes, whole or begun
  std::string parameters_;  // an escape sequence's, as far as kept
  size_t missing_ = 0;      // bytes the character begun still lacks
  bool overlong_ = false;   // its parameters ran past kLongestParameters
};
