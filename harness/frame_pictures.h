#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::e2e {

// The visible interior of the display box, as read from the screen, a
// recording or a picture: one value per pixel, row by row: 0 black, 1 white,
// 2 any other colour.
struct InteriorCapture {
  static constexpr int width = 260;
  static constexpr int height = 310;
  // The interior starts this far into the window, inside the box's sunken edge.
  static constexpr int boxEdge = 2;
  std::vector<std::uint8_t> pixels;

  // The value of a colour 0xRRGGBB (any higher bits are ignored).
  static std::uint8_t classOf(std::uint32_t colour) {
    colour &= 0xFFFFFFU;
    return colour == 0 ? 0 : colour == 0xFFFFFFU ? 1 : 2;
  }

  // The capture of the colours that `colourAt(x, y)` gives for the interior's
  // pixels, as 0xRRGGBB.
  template <typename ColourAt>
  static InteriorCapture of(ColourAt&& colourAt) {
    InteriorCapture capture;
    capture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        capture.pixels.push_back(classOf(static_cast<std::uint32_t>(colourAt(x, y))));
      }
    }
    return capture;
  }
};

// The 36 committed frame pictures, in frame-table order (file n is entry
// n - 1), decoded independently of the program, to tell which frame-table
// entry is on screen.
class FramePictures {
 public:
  static constexpr int entryCount = 36;
  static constexpr int framesPerSet = 18;

  explicit FramePictures(const std::string& directory);

  // The pictures of the source tree this harness was built from.
  static const FramePictures& committed();

  // The entry whose picture equals the capture pixel for pixel, if any.
  std::optional<int> entryOf(const InteriorCapture& capture) const;

  // Where one of the pictures lies whole, pixel for pixel, inside a larger
  // image of `width` x `height` pixels classed as in InteriorCapture, row by
  // row: the position of its top-left pixel and its entry.
  struct Placement {
    int x = 0;
    int y = 0;
    int entry = 0;
  };
  std::optional<Placement> find(const std::vector<std::uint8_t>& pixels, int width,
                                int height) const;

 private:
  std::vector<std::vector<std::uint8_t>> pictures_;
};

// Frame index and frame set of a frame-table entry.
inline int frameIndexOf(int entry) { return entry % FramePictures::framesPerSet; }
inline int frameSetOf(int entry) { return entry / FramePictures::framesPerSet; }

// The signed number of frames from one frame index to another along the
// shorter way round the turn: +1 one step forward, -1 one step back.
int frameStep(int fromEntry, int toEntry);

}  // namespace quorvane::e2e
