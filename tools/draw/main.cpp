// quorvane-draw ROOT: draws the 36 frame pictures into ROOT/pictures, the
// contact sheet into ROOT/docs/frames.png and the program icon into ROOT/app/icon.
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/bmp/frame_bitmap.h"
#include "tools/draw/contact_sheet.h"
#include "tools/draw/frame_drawing.h"
#include "tools/draw/icon.h"
#include "tools/draw/png_writer.h"

namespace fs = std::filesystem;
using namespace quorvane::pictures;

namespace {

void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

std::string holderFileName(int holder) {
  char name[32];
  std::snprintf(name, sizeof name, "image%02d.bmp", holder);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
    return 2;
  }
  try {
    const fs::path root = argv[1];
    std::array<FrameBitmap, 36> pictures;
    for (int holder = 1; holder <= 36; ++holder) {
      pictures[static_cast<std::size_t>(holder - 1)] = drawHolderPicture(holder);
      writeBytes(root / "pictures" / holderFileName(holder),
                 encodeBmp(pictures[static_cast<std::size_t>(holder - 1)]));
    }
    writePng(contactSheet(pictures, 2), root / "docs" / "frames.png");

    const auto images = icon::iconImages();
    writeBytes(root / "app" / "icon" / "quorvane.ico", icon::encodeIco(images));
    writePng(toImage(images[2]), root / "app" / "icon" / "quorvane-16.png");
    writePng(toImage(images[1]), root / "app" / "icon" / "quorvane-32.png");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvane-draw: %s\n", e.what());
    return 1;
  }
  return 0;
}
