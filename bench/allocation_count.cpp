#include "allocation_count.h"

#include <cstddef>

#ifndef QUORVANE_NO_ALLOCATION_COUNT

// The program's own malloc family, in front of the C library's: every
// shared library's calls bind to these first. Each forwards to the C
// library's allocator and counts the call on the counting thread.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

thread_local bool counting = false;
thread_local std::uint64_t counted = 0;

inline void note() {
  if (counting) {
    ++counted;
  }
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  note();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  note();
  return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
  note();
  return __libc_realloc(pointer, size);
}

void free(void* pointer) { __libc_free(pointer); }

void* memalign(std::size_t alignment, std::size_t size) {
  note();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  note();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  note();
  void* pointer = __libc_memalign(alignment, size);
  if (pointer == nullptr) {
    return 12;  // ENOMEM
  }
  *result = pointer;
  return 0;
}

}  // extern "C"

#endif

namespace quorvane::bench {

#ifdef QUORVANE_NO_ALLOCATION_COUNT
AllocationCount::AllocationCount() = default;
AllocationCount::~AllocationCount() = default;
std::uint64_t AllocationCount::allocations() const { return 0; }
bool AllocationCount::available() { return false; }
#else

AllocationCount::AllocationCount() {
  counted = 0;
  counting = true;
}

AllocationCount::~AllocationCount() { counting = false; }

std::uint64_t AllocationCount::allocations() const { return counted; }

bool AllocationCount::available() { return true; }
#endif

}  // namespace quorvane::bench
