#pragma once

#include "Bitmap.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::imaging {

// Which side the album's Max Size fixes; web images offer the first three.
enum class SizeRatio {
    WidthIsMaxSize = 0,
    HeightIsMaxSize = 1,
    LongerSideIsMaxSize = 2, // the height when the picture is square
    SquareOfMaxSize = 3, // aspect not kept
};

// The thumbnail size of an original: the other side is maxSize × (side ratio), rounded to the
// nearest integer with halves to even, and at least 1 for extreme shapes.
Size ThumbnailSize(Size original, int maxSize, SizeRatio ratio);

// As ThumbnailSize; with onlyGreater, pictures not larger than maxSize along both axes keep their size.
Size WebImageSize(Size original, int maxSize, SizeRatio ratio, bool onlyGreater);

// The size of the file at twice single's size for high-density screens, single being made from a
// picture of size original: twice single, scaled down to stay within the original, which is never
// enlarged; nothing when the original is no larger than single.
std::optional<Size> DoubleSizeOf(Size original, Size single);

// The JPEG 2000 option text made from a JPEG quality 1..100: rate=0.05 for 5, rate=0.65 for 65, rate=1 for 100.
std::string Jpeg2000RateText(int quality);

// Output names: the original's file name with its extension replaced by .jpg (or .jp2), the
// thumbnail's behind the prefix with surrounding spaces and control characters trimmed.
std::filesystem::path ThumbnailFileName(const std::filesystem::path &original, std::string_view prefix, bool jpeg2000);
std::filesystem::path WebImageFileName(const std::filesystem::path &original, bool jpeg2000);
// The file at twice the size for high-density screens, beside the one it doubles: "@2x" before
// the extension ("IMG_1.jpg" gives "IMG_1@2x.jpg"), the folder kept.
std::filesystem::path DoubleSizeFileName(const std::filesystem::path &output);

} // namespace kelmo::imaging
