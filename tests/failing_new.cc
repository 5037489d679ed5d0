// Linked into a test build of the program only: its allocations fail once
// it has made as many as ADDRBOOK_ALLOCATIONS says (all succeed without it),
// so that a Windows build, under Wine, which cannot be starved of address
// space, runs out of memory all the same. What then must happen is the
// program's: its new_handler says so in one line, and the run ends with
// status 1.
#include <cstdlib>
#include <new>

namespace {

// How many allocations may still succeed: -1 for any number, -2 until the
// setting has been read.
long budget = -2;

}  // namespace

void* operator new(std::size_t size) {
  if (budget == -2) {
    const char* allowed = std::getenv("ADDRBOOK_ALLOCATIONS");
    budget = allowed != nullptr ? std::atol(allowed) : -1;
  }
  for (;;) {
    if (budget != 0) {
      if (budget > 0) --budget;
      if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}
