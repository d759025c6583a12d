// Where the committed frame pictures and icon files live in the source tree,
// and how the tests read them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvane::pictures::testing {

inline std::filesystem::path sourceDir() { return QUORVANE_SOURCE_DIR; }

// pictures/image01.bmp .. pictures/image36.bmp: the picture of holder `Image`n.
inline std::filesystem::path committedPicture(int holder) {
  char name[32];
  std::snprintf(name, sizeof name, "image%02d.bmp", holder);
  return sourceDir() / "pictures" / name;
}

// The whole file; empty when it cannot be read.
inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quorvane::pictures::testing
