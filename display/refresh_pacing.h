#pragma once

#include <chrono>
#include <optional>

namespace quorvane::display {

// Keeps new pictures at least one display refresh apart. A screen shows at
// most one picture per refresh; at a fast pace, pictures handed over sooner
// would never be seen, and the cam would seem to jump or turn backwards.
class RefreshPacing {
 public:
  // Refresh rates that a real screen reports. Outside them (no rate, a few
  // hertz, an absurd figure) the rate is taken as unknown, since a wrong low
  // rate would hold back every new picture, and ESC, for up to a second.
  static constexpr double lowestRefreshRate = 20.0;
  static constexpr double highestRefreshRate = 500.0;
  // The rate taken where the screen does not say, or says something absurd.
  static constexpr double assumedRefreshRate = 60.0;

  // The time between two refreshes of a screen that reports `reportedRate`
  // refreshes a second.
  static std::chrono::nanoseconds periodFor(double reportedRate);

  // Returns once `period` has passed since the previous call returned
  // (at once on the first call), sleeping for the rest of it if need be.
  void waitForNextRefresh(std::chrono::nanoseconds period);

 private:
  std::optional<std::chrono::steady_clock::time_point> lastNewPicture_;
};

}  // namespace quorvane::display
