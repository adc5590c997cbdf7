#include "Orientation.h"

#include "ExifText.h"
#include "PictureIO.h"

#include <cstring>

namespace kelmo::imaging {

namespace {

bool LiesOnItsSide(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace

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
        picture.original = UprightSize(picture.original, orientation);
    }
    return picture;
}

} // namespace kelmo::imaging
