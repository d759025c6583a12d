#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "harness/frame_pictures.h"

namespace quorvane::e2e {

// Records, through the X RECORD extension, the images that programs
// connecting from now on draw (their PutImage requests into the window or
// into the window-sized backing image they copy from, and their CopyArea
// requests into the window), in the order the X server receives them.
// Replaying them tells every frame the program drew for its window, however
// briefly it stayed: a frame replaced within a millisecond is gone before
// any read-back of the screen. The images travel inside the requests only
// when the X server offers no shared memory (Xvfb -extension MIT-SHM).
class DrawingRecorder {
 public:
  explicit DrawingRecorder(const std::string& displayName);
  DrawingRecorder(const DrawingRecorder&) = delete;
  DrawingRecorder& operator=(const DrawingRecorder&) = delete;
  ~DrawingRecorder();

  // The frame-table entries drawn for `window` so far, in order, each
  // different from the one before.
  std::vector<int> entriesDrawnInto(Window window);

 private:
  static void intercept(XPointer self, XRecordInterceptData* data);
  void replay(Window window);
  // What has been drawn into `drawable`, at the fixed replay size.
  std::vector<std::uint32_t>& canvasOf(Drawable drawable);

  Display* control_ = nullptr;
  Display* data_ = nullptr;
  XRecordContext context_ = 0;
  std::vector<std::vector<std::uint8_t>> requests_;           // recorded, not yet replayed
  std::map<Drawable, std::vector<std::uint32_t>> drawables_;  // replayed contents
  std::vector<int> entries_;
};

}  // namespace quorvane::e2e
