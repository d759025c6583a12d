/*
 * Lays the 36 pictures out in two blocks of three rows by six columns, each pixel enlarged to a
 * square of scale by scale, with a one-pixel rim around every picture.
 */
#include "tools/draw/contact_sheet.h"

namespace quorvane::pictures {

namespace {

constexpr int columns = 6;
constexpr int rowsPerSet = 3;
constexpr int gap = 12;     // between frames
constexpr int setGap = 40;  // between the two lift settings
const QRgb paper = qRgb(255, 255, 255);
const QRgb ink = qRgb(0, 0, 0);
const QRgb rim = qRgb(170, 170, 170);  // marks each picture's edge
const QRgb margin = qRgb(225, 225, 225);

}  // namespace

QImage contactSheet(const std::array<FrameBitmap, 36>& pictures, int scale) {
  const int cellW = FrameBitmap::width * scale;
  const int cellH = FrameBitmap::height * scale;
  const int sheetW = gap + columns * (cellW + gap);
  // At scale 2 a cell is 520 x 620, which gives a sheet of 3204 x 3856.
  const int sheetH = 2 * gap + 2 * rowsPerSet * (cellH + gap) + setGap;
  QImage sheet(sheetW, sheetH, QImage::Format_RGB32);
  sheet.fill(margin);
  for (int i = 0; i < 36; ++i) {
    const int set = i / 18;
    const int frame = i % 18;
    const int left = gap + (frame % columns) * (cellW + gap);
    // At scale 2, picture 25 is frame 7 of set 1, in column 1 and row 1 of its block, so left is
    // 544 and top is 2580.
    const int top =
        gap + set * (rowsPerSet * (cellH + gap) + setGap) + (frame / columns) * (cellH + gap);
    // Running from -1 to the cell size inclusive puts the rim just outside the picture, within the
    // gap.
    for (int y = -1; y <= cellH; ++y) {
      for (int x = -1; x <= cellW; ++x) {
        const bool edge = x < 0 || y < 0 || x == cellW || y == cellH;
        // The edge test must come first: x == cellW would ask for column 260, where isBlack
        // throws.
        const bool black =
            !edge && pictures[static_cast<std::size_t>(i)].isBlack(x / scale, y / scale);
        sheet.setPixel(left + x, top + y, edge ? rim : black ? ink : paper);
      }
    }
  }
  return sheet;
}

}  // namespace quorvane::pictures
