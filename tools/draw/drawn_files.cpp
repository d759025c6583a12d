/*
 * Builds the drawing program's output as a list of relative paths with their bytes; nothing is
 * written to disk here. The caller supplies the pictures, which feed the BMP files, the contact
 * sheet and the animation alike. The icon files don't depend on them and come from the icon
 * functions.
 */
#include "tools/draw/drawn_files.h"

#include <cstdio>
#include <string>

#include "tools/draw/animation.h"
#include "tools/draw/contact_sheet.h"
#include "tools/draw/frame_drawing.h"
#include "tools/draw/icon.h"
#include "tools/draw/png_writer.h"

namespace quorvane::pictures {

namespace {

std::filesystem::path numbered(const char* pattern, int number) {
  // The pattern must take exactly one int, and a result longer than 63 characters would be cut
  // short.
  char name[64];
  std::snprintf(name, sizeof name, pattern, number);
  return name;
}

// The 16 and 32 pixel theme icons are the .ico file's 16-colour images; the
// larger ones are the same window laid out anew at their size.
icon::IconImage themeIcon(int size, const std::array<icon::IconImage, 3>& icoImages) {
  // Entry 0 is the two-colour 32 pixel image, which no theme icon uses.
  if (size == 16) return icoImages[2];
  if (size == 32) return icoImages[1];
  return icon::drawnIcon(size);
}

}  // namespace

std::array<FrameBitmap, 36> drawAllPictures() {
  std::array<FrameBitmap, 36> pictures;
  for (int holder = 1; holder <= 36; ++holder) {
    // Holders count from 1 and the array from 0, so Image1 is element 0.
    pictures[static_cast<std::size_t>(holder - 1)] = drawHolderPicture(holder);
  }
  return pictures;
}

std::vector<DrawnFile> drawnFiles(const std::array<FrameBitmap, 36>& pictures) {
  std::vector<DrawnFile> files;
  for (int holder = 1; holder <= 36; ++holder) {
    files.push_back({std::filesystem::path("pictures") / numbered("image%02d.bmp", holder),
                     encodeBmp(pictures[static_cast<std::size_t>(holder - 1)])});
  }
  files.push_back({"docs/frames.png", encodePng(contactSheet(pictures, 2))});
  files.push_back({"docs/animation.gif", encodeAnimation(pictures)});

  // Made once and shared, so the .ico and the small PNG icons show the same pixels.
  const auto icoImages = icon::iconImages();
  files.push_back({"app/icon/quorvane.ico", icon::encodeIco(icoImages)});
  for (const int size : themeIconSizes) {
    files.push_back({std::filesystem::path("app/icon") / numbered("quorvane-%d.png", size),
                     encodePng(toImage(themeIcon(size, icoImages)))});
  }
  // The text needs a name because both iterators below must come from the same string.
  const std::string svg = icon::iconSvg();
  files.push_back({"app/icon/quorvane.svg", {svg.begin(), svg.end()}});
  return files;
}

}  // namespace quorvane::pictures
