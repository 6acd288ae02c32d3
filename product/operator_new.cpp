// The program's operator new and delete. The library's operator new throws
// std::bad_alloc, and with it comes the whole exception machinery; this
// program catches nothing, so running out of memory ends it at once with the
// runtime's fatal error, naming the count asked for as the texts do.
#include <cstdlib>
#include <new>

#include "../runtime/text.h"

void* operator new(std::size_t size) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (!block) FatalAllocationError(size);
  return block;
}

void* operator new[](std::size_t size) { return ::operator new(size); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
