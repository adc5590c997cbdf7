#pragma once

#include "Bitmap.h"

#include <filesystem>
#include <optional>

namespace kelmo::imaging {

// Pixel size from the file's header (JPEG, JPEG 2000, PNG, GIF, BMP), or by decoding the picture
// for the other readable kinds; nothing when the file cannot be read or gives no positive size.
std::optional<Size> PictureFileSize(const std::filesystem::path &path);

} // namespace kelmo::imaging
