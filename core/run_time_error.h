#pragma once

#include <stdexcept>

namespace quorvane::core {

// A run-time fault of the program: a frame index outside the frame table, a
// failed picture store or show, a floating-point fault in the pace product.
// It is never handled inside the program; it ends the run with a report.
class RunTimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quorvane::core
