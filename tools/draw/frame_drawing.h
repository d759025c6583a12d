// One complete frame picture of the valve train.
#pragma once

#include "tools/bmp/frame_bitmap.h"

namespace quorvane::pictures {

// Frame `frame` (0..17) of lift setting `set` (0 large, 1 small).
FrameBitmap drawFrame(int set, int frame);

// The picture of holder `Image`n, n = 1..36: frame (n - 1) % 18 of set (n - 1) / 18.
FrameBitmap drawHolderPicture(int holder);

}  // namespace quorvane::pictures
