#include "display/platform/compositor_requests.h"

namespace quorvane::display {

// Windows has no compositor to speak to: the window system moves the window
// from its own caption.
void sendCompositorRequestsNow() {}

}  // namespace quorvane::display
