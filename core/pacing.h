#pragma once

#include <cstdint>

#include "core/animation_state.h"

namespace quorvane::core {

// What Delay asks of its pacing: make the count from 0 up to `k` and say
// how many counts it made.
class Pacing {
 public:
  Pacing() = default;
  Pacing(const Pacing&) = delete;
  Pacing& operator=(const Pacing&) = delete;
  virtual ~Pacing() = default;

  virtual std::int64_t run(const PaceLimit& limit) = 0;
};

}  // namespace quorvane::core
