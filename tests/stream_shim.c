/* Preloaded into a program by the stream test, to make its reads and writes
   do what real streams seldom do, chosen by ADDRBOOK_SHIM:
   - "write-zero": every write to standard output takes no bytes;
   - "eintr": the first read of standard input and the first write to
     standard output are interrupted (EINTR), and say so on standard error;
   - "no-utf32": the C library has no converter from UTF-8 to UTF-32LE, as if
     its module were missing: iconv_open fails with EINVAL.
   Anything else passes every call through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int is(const char* mode) {
  const char* chosen = getenv("ADDRBOOK_SHIM");
  return chosen != NULL && strcmp(chosen, mode) == 0;
}

static ssize_t (*realWrite)(int, const void*, size_t);
static ssize_t (*realRead)(int, void*, size_t);
static iconv_t (*realIconvOpen)(const char*, const char*);

/* The C library's own functions, found once. */
static void findReal(void) {
  if (realWrite != NULL) return;
  void* write = dlsym(RTLD_NEXT, "write");
  void* read = dlsym(RTLD_NEXT, "read");
  void* iconvOpen = dlsym(RTLD_NEXT, "iconv_open");
  memcpy(&realWrite, &write, sizeof write);
  memcpy(&realRead, &read, sizeof read);
  memcpy(&realIconvOpen, &iconvOpen, sizeof iconvOpen);
}

static void say(const char* text) { realWrite(2, text, strlen(text)); }

ssize_t write(int fd, const void* data, size_t size) {
  static int interrupted;
  findReal();
  if (fd == 1 && size > 0) {
    if (is("write-zero")) return 0;
    if (is("eintr") && !interrupted) {
      interrupted = 1;
      say("shim: write interrupted\n");
      errno = EINTR;
      return -1;
    }
  }
  return realWrite(fd, data, size);
}

ssize_t read(int fd, void* data, size_t size) {
  static int interrupted;
  findReal();
  if (fd == 0 && is("eintr") && !interrupted) {
    interrupted = 1;
    say("shim: read interrupted\n");
    errno = EINTR;
    return -1;
  }
  return realRead(fd, data, size);
}

iconv_t iconv_open(const char* to, const char* from) {
  findReal();
  if (is("no-utf32") && strcmp(to, "UTF-32LE") == 0 &&
      strcmp(from, "UTF-8") == 0) {
    errno = EINVAL;
    return (iconv_t)-1;
  }
  return realIconvOpen(to, from);
}
