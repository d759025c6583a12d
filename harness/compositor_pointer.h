#pragma once

#include "harness/child_process.h"
#include "harness/compositor_session.h"
#include "harness/program_screen.h"
#include "harness/xtest_input.h"

namespace quorvane::e2e {

// Where the pointer waits while the program starts on a compositor: the
// output's bottom-right pixel, which no window placed whole on the output
// covers. The compositor draws its cursor into the output, so a cursor
// anywhere else may lie over the picture that a test looks for.
inline constexpr ScreenPoint pointerCorner{CompositorSession::outputWidth - 1,
                                           CompositorSession::outputHeight - 1};

// Moves the pointer to `point` on the compositor's output (watched by
// `output`) so that the compositor's own pointer is there too.
//
// Weston's X11 back end follows the X pointer by relative motion and takes
// an absolute position only when the pointer comes into its window; when the
// pointer leaves, it keeps its cursor where the pointer left. Its output
// window maps under the X pointer, which starts at the middle of the X
// screen: merely moving the pointer off the output would leave weston's
// cursor there, over the middle of the output, where a new window is placed.
// So the pointer leaves the output and comes back in at `point`; the X
// server hands weston that entry before any later press. On weston, where
// the point lies on the bare desktop, this also waits until weston draws its
// cursor there; false if it did not by the deadline.
bool placeCompositorPointer(const CompositorSession& session, XTestInput& input,
                            ProgramScreen& output, ScreenPoint point, Deadline deadline);

}  // namespace quorvane::e2e
