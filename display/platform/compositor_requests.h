#pragma once

namespace quorvane::display {

// Sends the requests the toolkit has queued for the compositor now, instead
// of whenever it next empties its buffer: every millisecond the title bar's
// move request waits, the compositors that start the move where the pointer
// is lose more of the drag. Does nothing where there is no compositor.
void sendCompositorRequestsNow();

}  // namespace quorvane::display
