/*
 * Handles EXIF orientations 1 to 8: which ones swap width and height, how two of them compose, and
 * how a bitmap is copied into its upright form. CombinedOrientation multiplies the two placement
 * matrices and looks the product up in the table again. UprightBitmap moves each pixel into a
 * pooled bitmap according to the orientation. LoadUprightPicture reads the orientation tag while a
 * JPEG loads, translates the caller's target between upright and stored sizes, and turns the
 * decoded bitmap afterwards.
 */
#include "Orientation.h"

#include "ExifText.h"
#include "PictureIO.h"

#include <cstring>

namespace kelmo::imaging {

namespace {

// Where each orientation puts a pixel, measured from the picture's centre with y downwards:
// (x, y) goes to (xx * x + xy * y, yx * x + yy * y).
struct Placement {
    int orientation;
    int xx, xy, yx, yy;
};
constexpr Placement kPlacements[] = {
    {1, 1, 0, 0, 1}, {2, -1, 0, 0, 1}, {3, -1, 0, 0, -1}, {4, 1, 0, 0, -1},
    {5, 0, 1, 1, 0}, {6, 0, -1, 1, 0}, {7, 0, -1, -1, 0}, {8, 0, 1, -1, 0},
};

const Placement &PlacementOf(int orientation)
{
    for (const Placement &placement : kPlacements)
        if (placement.orientation == orientation)
            return placement;
    // Any value outside 1 to 8 falls back to upright.
    return kPlacements[0];
}

} // namespace

bool LiesOnItsSide(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

int CombinedOrientation(int first, int then)
{
    const Placement &a = PlacementOf(first), &b = PlacementOf(then);
    // The matrix product applies first and then then. For example, 6 followed by 6 gives (-1, 0,
    // 0, -1), which is orientation 3: two quarter turns make a half turn.
    const Placement both{0, b.xx * a.xx + b.xy * a.yx, b.xx * a.xy + b.xy * a.yy, b.yx * a.xx + b.yy * a.yx,
                         b.yx * a.xy + b.yy * a.yy};
    for (const Placement &placement : kPlacements)
        if (placement.xx == both.xx && placement.xy == both.xy && placement.yx == both.yx && placement.yy == both.yy)
            return placement.orientation;
    return kUprightOrientation;
}

Size UprightSize(Size size, int orientation)
{
    return LiesOnItsSide(orientation) ? Size{size.height, size.width} : size;
}

Bitmap UprightBitmap(ImagingContext &context, const Bitmap &bitmap, int orientation)
{
    const int w = bitmap.width, h = bitmap.height;
    const Size upright = UprightSize(bitmap.size(), orientation);
    Bitmap result = context.takeBitmap(upright.width, upright.height);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *from = bitmap.row(y);
        for (int x = 0; x < w; ++x, from += 3) {
            // For orientation 6 on a 4×3 picture, stored (0, 0) goes to (2, 0), the top-right
            // corner of the 3×4 result.
            int tx = x, ty = y;
            switch (orientation) {
            case 2: tx = w - 1 - x; break;
            case 3:
                tx = w - 1 - x;
                ty = h - 1 - y;
                break;
            case 4: ty = h - 1 - y; break;
            case 5:
                tx = y;
                ty = x;
                break;
            case 6:
                tx = h - 1 - y;
                ty = x;
                break;
            case 7:
                tx = h - 1 - y;
                ty = w - 1 - x;
                break;
            case 8:
                tx = y;
                ty = w - 1 - x;
                break;
            default: break;
            }
            std::memcpy(result.at(tx, ty), from, 3);
        }
    }
    return result;
}

DecodedPicture LoadUprightPicture(ImagingContext &context, const std::filesystem::path &path, bool upright,
                                  const TargetSizeRule &targetFor, const std::function<void(ByteView)> &inspect)
{
    const PictureFormat *format = FindPictureFormat(path);
    // Only files read by the JPEG decoder take the tag path. Other formats, and calls with upright
    // false, load as stored.
    if (!upright || !format || format->read != DecodeJpeg)
        return LoadPicture(context, path, targetFor, inspect);
    int orientation = kUprightOrientation;
    const auto readTag = [&](ByteView bytes) {
        orientation = ReadOrientation(bytes);
        if (inspect)
            inspect(bytes);
    };
    // The decoder sees the stored picture; the caller's rule speaks of the upright one.
    TargetSizeRule storedTarget;
    if (targetFor)
        storedTarget = [&](Size stored) { return UprightSize(targetFor(UprightSize(stored, orientation)), orientation); };
    DecodedPicture picture = LoadPicture(context, path, storedTarget, readTag);
    if (orientation != kUprightOrientation) {
        Bitmap turned = UprightBitmap(context, picture.bitmap, orientation);
        context.recycle(std::move(picture.bitmap));
        picture.bitmap = std::move(turned);
        // The original size is reported upright as well, matching the turned bitmap.
        picture.original = UprightSize(picture.original, orientation);
    }
    return picture;
}

} // namespace kelmo::imaging
