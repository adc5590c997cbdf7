/*
 * Works out the output sizes and file names for thumbnails, web images and double-size copies.
 * ThumbnailSize fixes one side at maxSize and scales the other through ScaledSide, and
 * WebImageSize passes its input on to it unless onlyGreater keeps a small original as it is.
 * DoubleSizeOf derives a larger size from a single size, bounded by the original.
 * ThumbnailFileName builds on WebImageFileName, and DoubleSizeFileName takes an already made
 * output path.
 */
#include "PictureSizes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo::imaging {
namespace {

// The ratio is formed first in extended precision, then scaled; nearbyint rounds halves to even.
// A very narrow picture would round to no pixels at all; it keeps one.
int ScaledSide(int maxSize, int side, int otherSide)
{
    const long double ratio = static_cast<long double>(side) / static_cast<long double>(otherSide);
    const long double value = std::nearbyint(static_cast<long double>(maxSize) * ratio);
    // The upper bound keeps the cast from overflowing for a huge ratio. For example, maxSize 200
    // with side 1 and otherSide 1000 gives 0.2, which rounds to 0 and is raised to 1.
    return static_cast<int>(std::clamp<long double>(value, 1, std::numeric_limits<int>::max()));
}

} // namespace

Size ThumbnailSize(Size original, int maxSize, SizeRatio ratio)
{
    // A side of zero or less returns {0, 0} before ScaledSide could divide by it.
    if (original.width <= 0 || original.height <= 0)
        return {0, 0};
    const bool byWidth =
        ratio == SizeRatio::WidthIsMaxSize || (ratio == SizeRatio::LongerSideIsMaxSize && original.height < original.width);
    if (ratio == SizeRatio::SquareOfMaxSize)
        return {maxSize, maxSize};
    if (byWidth)
        return {maxSize, ScaledSide(maxSize, original.height, original.width)};
    return {ScaledSide(maxSize, original.width, original.height), maxSize};
}

Size WebImageSize(Size original, int maxSize, SizeRatio ratio, bool onlyGreater)
{
    // Both sides must exceed maxSize to be scaled, so 3000 × 800 with maxSize 1000 is kept as 3000
    // × 800.
    if (onlyGreater && !(original.width > maxSize && original.height > maxSize))
        return original;
    return ThumbnailSize(original, maxSize, ratio);
}

std::optional<Size> DoubleSizeOf(Size original, Size single)
{
    if (single.width <= 0 || single.height <= 0)
        return std::nullopt;
    // For example, original 3000 × 2000 and single 1200 × 800 give ratios of 2.5, so scale is
    // capped at 2 and the result is 2400 × 1600.
    const double scale = std::min({2.0, double(original.width) / single.width, double(original.height) / single.height});
    if (scale <= 1.0)
        return std::nullopt;
    const auto side = [&](int singleSide, int originalSide) {
        // The clamp stops rounding from pushing a side past the original's.
        return std::clamp(static_cast<int>(std::lround(singleSide * scale)), 1, originalSide);
    };
    return Size{side(single.width, original.width), side(single.height, original.height)};
}

std::string Jpeg2000RateText(int quality)
{
    // A quality of 0 or less becomes 1, giving "rate=0.01".
    quality = std::clamp(quality, 1, 100);
    // 100 is handled on its own because appending three digits would not form the fraction.
    if (quality == 100)
        return "rate=1";
    return (quality < 10 ? "rate=0.0" : "rate=0.") + std::to_string(quality);
}

std::filesystem::path WebImageFileName(const std::filesystem::path &original, bool jpeg2000)
{
    // filename() drops the folder, so the result is a bare name.
    return original.filename().replace_extension(jpeg2000 ? ".jp2" : ".jpg");
}

std::filesystem::path ThumbnailFileName(const std::filesystem::path &original, std::string_view prefix, bool jpeg2000)
{
    // Any byte up to space counts as blank, covering control characters; bytes of 128 and above
    // are cast unsigned, so they are never blank.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!prefix.empty() && isBlank(prefix.front()))
        prefix.remove_prefix(1);
    while (!prefix.empty() && isBlank(prefix.back()))
        prefix.remove_suffix(1);
    // Here += appends without a separator, so an empty prefix leaves just the web image name.
    return std::filesystem::path(std::string(prefix)) += WebImageFileName(original, jpeg2000);
}

std::filesystem::path DoubleSizeFileName(const std::filesystem::path &output)
{
    std::filesystem::path name = output.stem();
    name += "@2x";
    name += output.extension();
    return output.parent_path() / name;
}

} // namespace kelmo::imaging
