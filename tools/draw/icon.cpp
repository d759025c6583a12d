#include "tools/draw/icon.h"

#include <algorithm>
#include <cstdio>

namespace quorvane::pictures::icon {

namespace {

// The sixteen standard colours of a 4-bit display.
const std::vector<Rgb> sixteenColours{
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
constexpr std::uint8_t black16 = 0;
constexpr std::uint8_t grey16 = 8;
constexpr std::uint8_t cyan16 = 14;
constexpr std::uint8_t white16 = 15;

const std::vector<Rgb> twoColours{{0, 0, 0}, {255, 255, 255}};
constexpr std::uint8_t black2 = 0;
constexpr std::uint8_t white2 = 1;

// Where the window stands in an icon of a given size.
struct WindowLayout {
  int left, top, right, bottom;  // the window's black border, inclusive
  int titleBottom;               // last row of the title strip
  int shadowOffset;              // the shadow lies this far down and right
};

struct Inks {
  std::uint8_t border, title, page, shadow;
  bool ditheredShadow;  // two colours only: a grey shadow as every other pixel
};

// A see-through image of the given size and palette.
IconImage clearImage(int size, int bitsPerPixel, const std::vector<Rgb>& palette) {
  IconImage image;
  image.size = size;
  image.bitsPerPixel = bitsPerPixel;
  image.palette = palette;
  image.index.assign(static_cast<std::size_t>(size * size), 0);
  image.clear.assign(static_cast<std::size_t>(size * size), 1);
  return image;
}

void setPixel(IconImage& image, int x, int y, std::uint8_t colour) {
  image.index[static_cast<std::size_t>(y * image.size + x)] = colour;
  image.clear[static_cast<std::size_t>(y * image.size + x)] = 0;
}

IconImage paint(int size, int bitsPerPixel, const std::vector<Rgb>& palette, WindowLayout w,
                Inks ink) {
  IconImage image = clearImage(size, bitsPerPixel, palette);
  auto set = [&](int x, int y, std::uint8_t colour) { setPixel(image, x, y, colour); };
  const int s = w.shadowOffset;
  for (int y = w.top + s; y <= w.bottom + s; ++y) {
    for (int x = w.left + s; x <= w.right + s; ++x) {
      if (!ink.ditheredShadow || (x + y) % 2 == 0) set(x, y, ink.shadow);
    }
  }
  for (int y = w.top; y <= w.bottom; ++y) {
    for (int x = w.left; x <= w.right; ++x) {
      const bool edge =
          x == w.left || x == w.right || y == w.top || y == w.bottom || y == w.titleBottom + 1;
      const bool title = y <= w.titleBottom;
      set(x, y, edge ? ink.border : title ? ink.title : ink.page);
    }
  }
  return image;
}

// A filled box in pixels, right and bottom edges excluded, in a colour of
// the sixteen.
struct Fill {
  int left, top, right, bottom;
  std::uint8_t colour;
};

// The window of the 32 x 32 image on a square of `size` pixels, as boxes to
// paint in order: shadow, black window, cyan title strip, white page. Places
// are 32nds of the size rounded to whole pixels, and the lines are
// size / 32 pixels wide, so every edge is sharp at every size.
std::vector<Fill> windowFills(int size) {
  const auto at = [size](int thirtySeconds) { return (thirtySeconds * size + 16) / 32; };
  const int line = std::max(1, size / 32);
  const int left = at(2), top = at(3), right = at(28), bottom = at(28);
  const int shadow = at(2);
  const int titleEnd = at(8);  // the line under the title strip starts here
  return {
      {left + shadow, top + shadow, right + shadow, bottom + shadow, grey16},
      {left, top, right, bottom, black16},
      {left + line, top + line, right - line, titleEnd, cyan16},
      {left + line, titleEnd + line, right - line, bottom - line, white16},
  };
}

void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::size_t paddedRow(int bits) { return static_cast<std::size_t>((bits + 31) / 32 * 4); }

// The image as stored in an .ico: information header with doubled height,
// palette, colour rows and then the see-through mask, both bottom-up.
std::vector<std::uint8_t> encodeImage(const IconImage& image) {
  const int n = image.size;
  const std::size_t colourRow = paddedRow(n * image.bitsPerPixel);
  const std::size_t maskRow = paddedRow(n);
  std::vector<std::uint8_t> out;
  putLe(out, 40, 4);
  putLe(out, static_cast<std::uint32_t>(n), 4);
  putLe(out, static_cast<std::uint32_t>(2 * n), 4);
  putLe(out, 1, 2);
  putLe(out, static_cast<std::uint32_t>(image.bitsPerPixel), 2);
  putLe(out, 0, 4);
  putLe(out, static_cast<std::uint32_t>((colourRow + maskRow) * static_cast<std::size_t>(n)), 4);
  putLe(out, 0, 4);
  putLe(out, 0, 4);
  putLe(out, 0, 4);
  putLe(out, 0, 4);
  for (const Rgb c : image.palette) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(colourRow, 0);
    for (int x = 0; x < n; ++x) {
      const int bit = x * image.bitsPerPixel;
      const int shift = 8 - image.bitsPerPixel - bit % 8;
      const int value = image.isClear(x, y) ? 0 : image.at(x, y);
      row[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(value << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRow, 0);
    for (int x = 0; x < n; ++x) {
      if (image.isClear(x, y))
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::array<IconImage, 3> iconImages() {
  const WindowLayout large{2, 3, 27, 27, 7, 2};
  const WindowLayout small{1, 1, 12, 12, 3, 2};
  return {
      paint(32, 1, twoColours, large, {black2, black2, white2, black2, true}),
      paint(32, 4, sixteenColours, large, {black16, cyan16, white16, grey16, false}),
      paint(16, 4, sixteenColours, small, {black16, cyan16, white16, grey16, false}),
  };
}

std::vector<std::uint8_t> encodeIco(const std::array<IconImage, 3>& images) {
  std::vector<std::uint8_t> out;
  putLe(out, 0, 2);  // reserved
  putLe(out, 1, 2);  // an icon
  putLe(out, static_cast<std::uint32_t>(images.size()), 2);
  std::vector<std::vector<std::uint8_t>> bodies;
  for (const IconImage& image : images) bodies.push_back(encodeImage(image));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    out.push_back(static_cast<std::uint8_t>(image.size));
    out.push_back(static_cast<std::uint8_t>(image.size));
    out.push_back(static_cast<std::uint8_t>(image.palette.size()));
    out.push_back(0);
    putLe(out, 1, 2);
    putLe(out, static_cast<std::uint32_t>(image.bitsPerPixel), 2);
    putLe(out, static_cast<std::uint32_t>(bodies[i].size()), 4);
    putLe(out, offset, 4);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

IconImage drawnIcon(int size) {
  IconImage image = clearImage(size, 4, sixteenColours);
  for (const Fill& f : windowFills(size)) {
    for (int y = f.top; y < f.bottom; ++y) {
      for (int x = f.left; x < f.right; ++x) setPixel(image, x, y, f.colour);
    }
  }
  return image;
}

std::string iconSvg() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
      "viewBox=\"0 0 32 32\">\n";
  for (const Fill& f : windowFills(32)) {
    const Rgb c = sixteenColours[f.colour];
    char path[128];
    std::snprintf(path, sizeof path, "<path fill=\"#%02x%02x%02x\" d=\"M%d %dH%dV%dH%dZ\"/>\n",
                  c.red, c.green, c.blue, f.left, f.top, f.right, f.bottom, f.left);
    svg += path;
  }
  return svg + "</svg>\n";
}

}  // namespace quorvane::pictures::icon
