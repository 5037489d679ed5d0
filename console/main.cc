// addrbook: a contact book for a text console. The edition is the texts file
// linked with this one, the console's encoding the encoding file.
#include <cstring>
#include <string>

#include "book/table.h"
#include "console/menu.h"
#include "console/texts.h"
#include "io/console.h"
#include "io/encoding.h"
#include "io/stdio.h"

namespace {

// One line on standard error, in the console's language and encoding, with
// the program's name first and the C library's reason last. If standard error
// fails too, nothing more can be said.
void complain(const Console::Failure& failure) {
  std::string line = ADDRBOOK_PROGRAM_NAME ": ";
  line += failure.stream == Console::Failure::Stream::kInput ? kCannotRead
                                                             : kCannotWrite;
  line += std::strerror(failure.error);
  line += '\n';
  StandardOutput standardError(StandardOutput::kError);
  EncodedOutput error(standardError);
  static_cast<void>(error.sink().write(line.data(), line.size()));
}

}  // namespace

int main() {
  // Static, not on the stack: the console's buffers take 80 KiB, more than a
  // small stack (ulimit -s 64) holds.
  static StandardInput input;
  static StandardOutput standardOutput;
  static EncodedOutput output(standardOutput);
  static Console console(input, output.sink());
  friend_list book[kTableSize] = {};
  int count = 0;
  runMenu(book, &count, console);
  console.flush();
  if (!console.failure()) return 0;
  complain(*console.failure());
  return 1;
}
