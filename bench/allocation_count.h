#pragma once

#include <cstdint>

namespace quorvane::bench {

// Counts the heap allocations (malloc, calloc, realloc and the aligned
// forms, whatever calls them: Qt, Xlib, operator new) that the thread
// running the counted work makes while a count is open. Other threads, such
// as Qt's X event reader, are not counted.
class AllocationCount {
 public:
  AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  ~AllocationCount();

  // Allocations since the count was opened.
  std::uint64_t allocations() const;

  // Whether this build counts at all (a sanitizer build keeps its own
  // allocator and counts nothing).
  static bool available();
};

}  // namespace quorvane::bench
