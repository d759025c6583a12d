// Every file the drawing program makes, by its place in the source tree: the
// 36 frame pictures, the contact sheet, the animated preview, and the program
// icon in its .ico form, at each theme size and as a scalable picture.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/bmp/frame_bitmap.h"

namespace quorvane::pictures {

struct DrawnFile {
  std::filesystem::path place;  // relative to the source tree's root
  std::vector<std::uint8_t> bytes;
};

// The pixel sizes of the theme icons, app/icon/quorvane-<size>.png.
inline constexpr std::array<int, 8> themeIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The 36 pictures of holders Image1 to Image36, drawn from the mechanism.
std::array<FrameBitmap, 36> drawAllPictures();

std::vector<DrawnFile> drawnFiles(const std::array<FrameBitmap, 36>& pictures);

}  // namespace quorvane::pictures
