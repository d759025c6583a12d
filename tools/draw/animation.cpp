/*
 * Turns the 36 pictures into an animated GIF held in memory, with giflib handing its output to a
 * callback that appends to a vector. The order of calls follows the file's layout: version, screen
 * with the shared palette, loop extension, then the frames, and closing last. A failed giflib call
 * becomes an exception, and the owning objects release the encoder and the palette on the way out.
 */
#include "tools/draw/animation.h"

#include <gif_lib.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvane::pictures {

namespace {

constexpr GifPixelType blackIndex = 0;
constexpr GifPixelType whiteIndex = 1;

// giflib calls this for each piece of output and takes a returned count other than the length as a
// write error. UserData is the vector pointer that was passed to EGifOpen.
int appendToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

[[noreturn]] void fail(const char* step, int error) {
  // GifErrorString returns null for a code it doesn't know, and a null pointer must not be
  // appended to the string.
  const char* message = GifErrorString(error);
  throw std::runtime_error(std::string("GIF encoding: ") + step + ": " +
                           (message != nullptr ? message : "unknown error"));
}

// Owns the encoder until the file is closed, and frees it if writing stops.
struct GifEncoder {
  GifFileType* gif = nullptr;
  ~GifEncoder() {
    // Reached with a live encoder only when an exception is already passing through, so the result
    // of closing is ignored.
    if (gif != nullptr) EGifCloseFile(gif, nullptr);
  }
};

struct ColourMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The browsers' loop extension, repeating without end (a count of 0).
void putEndlessLoop(GifFileType* gif) {
  const char application[] = "NETSCAPE2.0";
  const unsigned char loopForever[] = {1, 0, 0};
  // The block length is 11, not sizeof application, which would also count the terminating null.
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, application) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof loopForever, loopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    fail("writing the loop extension", gif->Error);
  }
}

void putFrame(GifFileType* gif, const FrameBitmap& picture) {
  GraphicsControlBlock timing{};
  // Each frame covers the whole screen with opaque pixels, so nothing has to be erased between
  // frames.
  timing.DisposalMode = DISPOSE_DO_NOT;
  timing.UserInputFlag = false;
  timing.DelayTime = animationFrameDelay;
  timing.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto length = static_cast<int>(EGifGCBToExtension(&timing, extension));
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_ERROR) {
    fail("writing a frame's delay", gif->Error);
  }
  // The null colour map makes the frame use the screen's palette, so the screen must have been
  // written with one.
  if (EGifPutImageDesc(gif, 0, 0, FrameBitmap::width, FrameBitmap::height, false, nullptr) ==
      GIF_ERROR) {
    fail("writing a frame's place", gif->Error);
  }
  // One buffer serves the whole frame, because each pass refills all its pixels before handing
  // them over.
  std::vector<GifPixelType> row(FrameBitmap::width);
  for (int y = 0; y < FrameBitmap::height; ++y) {
    for (int x = 0; x < FrameBitmap::width; ++x) {
      row[static_cast<std::size_t>(x)] = picture.isBlack(x, y) ? blackIndex : whiteIndex;
    }
    if (EGifPutLine(gif, row.data(), FrameBitmap::width) == GIF_ERROR) {
      fail("writing a frame's pixels", gif->Error);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> encodeAnimation(const std::array<FrameBitmap, 36>& pictures) {
  std::vector<std::uint8_t> out;
  int error = 0;
  GifEncoder encoder;
  encoder.gif = EGifOpen(&out, appendToVector, &error);
  if (encoder.gif == nullptr) fail("opening", error);
  GifFileType* gif = encoder.gif;
  // Must precede the screen descriptor, since writing that also writes the version stamp.
  EGifSetGifVersion(gif, true);  // GIF89a: frame delays and the loop extension

  // The order has to match blackIndex and whiteIndex.
  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  const std::unique_ptr<ColorMapObject, ColourMapDeleter> palette(GifMakeMapObject(2, colours));
  if (!palette) fail("making the palette", E_GIF_ERR_NOT_ENOUGH_MEM);
  // The screen takes a copy of the palette.
  if (EGifPutScreenDesc(gif, FrameBitmap::width, FrameBitmap::height, 1, whiteIndex,
                        palette.get()) == GIF_ERROR) {
    fail("writing the screen", gif->Error);
  }
  putEndlessLoop(gif);
  for (const FrameBitmap& picture : pictures) putFrame(gif, picture);

  // Ownership is given up before the close; otherwise a throw from fail would make the destructor
  // close the same encoder again.
  encoder.gif = nullptr;  // closing frees the encoder, whatever it returns
  // Closing writes the GIF's end marker, so the bytes in out are complete only after this
  // succeeds.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) fail("closing", error);
  return out;
}

}  // namespace quorvane::pictures
