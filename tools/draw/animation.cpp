#include "tools/draw/animation.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quorvane::pictures {

namespace {

constexpr GifPixelType blackIndex = 0;
constexpr GifPixelType whiteIndex = 1;

int appendToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

[[noreturn]] void fail(const char* step, int error) {
  const char* message = GifErrorString(error);
  throw std::runtime_error(std::string("GIF encoding: ") + step + ": " +
                           (message != nullptr ? message : "unknown error"));
}

// Owns the encoder until the file is written, and frees it if writing stops.
struct GifEncoder {
  GifFileType* gif = nullptr;
  ~GifEncoder() {
    if (gif != nullptr) EGifCloseFile(gif, nullptr);
  }
};

void addFrame(GifFileType* gif, const FrameBitmap& picture, bool first) {
  SavedImage* image = GifMakeSavedImage(gif, nullptr);
  if (image == nullptr) fail("adding a frame", E_GIF_ERR_NOT_ENOUGH_MEM);
  image->ImageDesc = {0, 0, FrameBitmap::width, FrameBitmap::height, false, nullptr};
  const std::size_t pixels = std::size_t{FrameBitmap::width} * FrameBitmap::height;
  image->RasterBits = static_cast<GifByteType*>(std::malloc(pixels));  // giflib frees it
  if (image->RasterBits == nullptr) fail("adding a frame", E_GIF_ERR_NOT_ENOUGH_MEM);
  for (int y = 0; y < FrameBitmap::height; ++y) {
    for (int x = 0; x < FrameBitmap::width; ++x) {
      image->RasterBits[std::size_t(y) * FrameBitmap::width + std::size_t(x)] =
          picture.isBlack(x, y) ? blackIndex : whiteIndex;
    }
  }
  if (first) {
    // The browsers' loop extension: repeat without end (count 0).
    const char application[] = "NETSCAPE2.0";
    const unsigned char loopForever[] = {1, 0, 0};
    if (GifAddExtensionBlock(
            &image->ExtensionBlockCount, &image->ExtensionBlocks, APPLICATION_EXT_FUNC_CODE, 11,
            reinterpret_cast<unsigned char*>(const_cast<char*>(application))) == GIF_ERROR ||
        GifAddExtensionBlock(&image->ExtensionBlockCount, &image->ExtensionBlocks,
                             CONTINUE_EXT_FUNC_CODE, sizeof loopForever,
                             const_cast<unsigned char*>(loopForever)) == GIF_ERROR) {
      fail("adding the loop extension", E_GIF_ERR_NOT_ENOUGH_MEM);
    }
  }
  GraphicsControlBlock timing{};
  timing.DisposalMode = DISPOSE_DO_NOT;
  timing.UserInputFlag = false;
  timing.DelayTime = animationFrameDelay;
  timing.TransparentColor = NO_TRANSPARENT_COLOR;
  if (EGifGCBToSavedExtension(&timing, gif, gif->ImageCount - 1) == GIF_ERROR) {
    fail("adding a frame's delay", E_GIF_ERR_NOT_ENOUGH_MEM);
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

  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  gif->SWidth = FrameBitmap::width;
  gif->SHeight = FrameBitmap::height;
  gif->SColorResolution = 1;
  gif->SBackGroundColor = whiteIndex;
  gif->SColorMap = GifMakeMapObject(2, colours);
  if (gif->SColorMap == nullptr) fail("making the palette", E_GIF_ERR_NOT_ENOUGH_MEM);
  for (std::size_t i = 0; i < pictures.size(); ++i) addFrame(gif, pictures[i], i == 0);

  // EGifSpew writes everything and then closes the file, so from here on the
  // encoder is not ours to free; on a failure part way the file may or may
  // not be closed already, and the tool ends on the error anyway.
  encoder.gif = nullptr;
  if (EGifSpew(gif) == GIF_ERROR) fail("writing", E_GIF_ERR_WRITE_FAILED);
  return out;
}

}  // namespace quorvane::pictures
