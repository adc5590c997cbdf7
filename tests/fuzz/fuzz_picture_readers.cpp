#include "imaging/Codecs.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace kelmo::imaging;

// A small limit keeps huge declared sizes from being worth allocating.
constexpr std::uint64_t kPixelLimit = 4'000'000;

template <Bitmap (*Decode)(ByteView, std::uint64_t)> Bitmap Whole(ImagingContext &, ByteView data)
{
    return Decode(data, kPixelLimit);
}

// Read as a thumbnail pass reads them, averaged down while reading.
template <DecodedPicture (*Decode)(ImagingContext &, ByteView, const TargetSizeRule &)>
Bitmap ForThumbnail(ImagingContext &context, ByteView data)
{
    return Decode(context, data, [](Size) { return Size{16, 16}; }).bitmap;
}

}

// The first byte picks the reader, the rest is the file. A reader may refuse a file by throwing
// ImageError; anything else (a crash, a sanitizer report, another exception) is a fault. One
// context serves every input, as a worker's serves every picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    using Reader = Bitmap (*)(ImagingContext &, ByteView);
    static constexpr Reader readers[] = {Whole<DecodeBmp>, Whole<DecodePcx>, Whole<DecodePnm>, ForThumbnail<DecodePng>,
                                         ForThumbnail<DecodeTiff>};
    static ImagingContext context(ImagingContext::Options{.pixelLimit = kPixelLimit});
    const Reader read = readers[data[0] % std::size(readers)];
    try {
        Bitmap bitmap = read(context, ByteView(data + 1, size - 1));
        if (bitmap.pixels.size() != std::size_t(bitmap.width) * std::size_t(bitmap.height) * 3)
            __builtin_trap();
        context.recycle(std::move(bitmap));
    } catch (const ImageError &) {
    }
    return 0;
}
