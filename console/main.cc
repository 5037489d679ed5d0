// addrbook: a contact book for a text console. The edition is the texts file
// linked with this one, the console's encoding the encoding file.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "book/table.h"
#include "console/menu.h"
#include "console/texts.h"
#include "io/console.h"
#include "io/encoding.h"
#include "io/stdio.h"

namespace {

// Why `error` happened, as Chinese-language systems word it, in GBK or in
// UTF-8; the C library's own wording for a reason a user seldom meets.
std::string_view reason(int error, bool utf8) {
  switch (error) {
#define ADDRBOOK_REASON(code, readable, bytes) \
  case code:                                   \
    return utf8 ? (readable) : (bytes);
#include "console/reasons.inc"
#undef ADDRBOOK_REASON
    default:
      return std::strerror(error);
  }
}

// A line for standard error: the program's name, what failed, then why.
std::string errorLine(std::string_view what, std::string_view why) {
  std::string line = ADDRBOOK_PROGRAM_NAME ": ";
  line += what;
  line += why;
  line += '\n';
  return line;
}

// One line on standard error, in the console's language and encoding, with
// the reason last. If standard error fails too, nothing more can be said.
void complain(const Console::Failure& failure) {
  std::string line = errorLine(
      failure.stream == Console::Failure::Stream::kInput ? kCannotRead
                                                         : kCannotWrite,
      reason(failure.error, false));
  line = shownForm(line);
  StandardOutput standardError(StandardOutput::kError);
  static_cast<void>(standardError.write(line.data(), line.size()));
}

// A UTF-8 console whose converters cannot be had is told so in UTF-8, which
// needs no converter.
void cannotConvert(int error) {
  std::string line =
      errorLine(u8"无法在GBK与UTF-8之间转换：", reason(error, true));
  StandardOutput standardError(StandardOutput::kError);
  static_cast<void>(standardError.write(line.data(), line.size()));
}

// Out of memory, the run ends like any other that fails: one line, the
// reason last, and status 1. The line is written in pieces, since nothing
// more can be allocated, and output still in the console's buffer is lost.
[[noreturn]] void outOfMemory() {
  StandardStreams::restoreTerminal();
  StandardOutput standardError(StandardOutput::kError);
  const std::string_view pieces[] = {
      ADDRBOOK_PROGRAM_NAME ": ",
      reason(ENOMEM, kConsoleCharset == Charset::kUtf8), "\n"};
  for (std::string_view piece : pieces) {
    static_cast<void>(standardError.write(piece.data(), piece.size()));
  }
  std::_Exit(1);
}

}  // namespace

int main() {
  // A failed allocation calls this rather than throw: an exception with no
  // memory left for it would abort the program.
  std::set_new_handler(outOfMemory);
  StandardStreams streams;
  if (int error = conversionError(); error != 0) {
    // Out of memory is said as it is anywhere else.
    if (error == ENOMEM) outOfMemory();
    cannotConvert(error);
    return 1;
  }
  Console console(streams.input(), streams.output());
  friend_list book[kTableSize] = {};
  int count = 0;
  runMenu(book, &count, console);
  console.flush();
  if (!console.failure()) return 0;
  complain(*console.failure());
  return 1;
}
