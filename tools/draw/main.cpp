// quorvane-draw ROOT: draws the 36 frame pictures into ROOT/pictures, the
// contact sheet and the animated preview into ROOT/docs and the program icon
// into ROOT/app/icon.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tools/draw/drawn_files.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
    return 2;
  }
  try {
    const fs::path root = argv[1];
    for (const DrawnFile& file : drawnFiles(drawAllPictures())) {
      writeBytes(root / file.place, file.bytes);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvane-draw: %s\n", e.what());
    return 1;
  }
  return 0;
}
