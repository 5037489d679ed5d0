/* Preloaded into a program by the stream test, to make its reads and writes
   do what real streams seldom do, chosen by ADDRBOOK_SHIM:
   - "write-zero": every write to standard output takes no bytes;
   - "eintr": the first read of standard input and the first write to
     standard output are interrupted (EINTR), and say so on standard error.
   Anything else passes every call through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int is(const char* mode) {
  const char* chosen = getenv("ADDRBOOK_SHIM");
  return chosen != NULL && strcmp(chosen, mode) == 0;
}

static ssize_t (*realWrite)(int, const void*, size_t);
static ssize_t (*realRead)(int, void*, size_t);

/* The C library's own read and write, found once. */
static void findReal(void) {
  if (realWrite != NULL) return;
  void* write = dlsym(RTLD_NEXT, "write");
  void* read = dlsym(RTLD_NEXT, "read");
  memcpy(&realWrite, &write, sizeof write);
  memcpy(&realRead, &read, sizeof read);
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
