#include "display/refresh_pacing.h"

#include <thread>

namespace quorvane::display {

void RefreshPacing::waitForNextRefresh(std::chrono::nanoseconds period) {
  if (lastNewPicture_) {
    std::this_thread::sleep_until(*lastNewPicture_ + period);
  }
  lastNewPicture_ = std::chrono::steady_clock::now();
}

}  // namespace quorvane::display
