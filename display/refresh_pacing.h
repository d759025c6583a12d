#pragma once

#include <chrono>
#include <optional>

namespace quorvane::display {

// Keeps new pictures at least one display refresh apart. A screen shows at
// most one picture per refresh; at a fast pace, pictures handed over sooner
// would never be seen, and the cam would seem to jump or turn backwards.
class RefreshPacing {
 public:
  // Returns once `period` has passed since the previous call returned
  // (at once on the first call), sleeping for the rest of it if need be.
  void waitForNextRefresh(std::chrono::nanoseconds period);

 private:
  std::optional<std::chrono::steady_clock::time_point> lastNewPicture_;
};

}  // namespace quorvane::display
