// Where the committed frame pictures and icon files live in the source tree.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace quorvane::pictures::testing {

inline std::filesystem::path sourceDir() { return QUORVANE_SOURCE_DIR; }

// pictures/image01.bmp .. pictures/image36.bmp: the picture of holder `Image`n.
inline std::filesystem::path committedPicture(int holder) {
    char name[32];
    std::snprintf(name, sizeof name, "image%02d.bmp", holder);
    return sourceDir() / "pictures" / name;
}

}  // namespace quorvane::pictures::testing
