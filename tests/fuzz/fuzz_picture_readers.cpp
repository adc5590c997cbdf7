#include "imaging/Codecs.h"

#include <cstddef>
#include <cstdint>

// The first byte picks the reader, the rest is the file. A reader may refuse a file by throwing
// ImageError; anything else (a crash, a sanitizer report, another exception) is a fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kelmo::imaging;
    if (size < 1)
        return 0;
    using Reader = Bitmap (*)(ByteView, std::uint64_t);
    static constexpr Reader readers[] = {DecodeBmp, DecodePcx, DecodePnm};
    const Reader read = readers[data[0] % std::size(readers)];
    // A small limit keeps huge declared sizes from being worth allocating.
    constexpr std::uint64_t pixelLimit = 4'000'000;
    try {
        const Bitmap bitmap = read(ByteView(data + 1, size - 1), pixelLimit);
        if (bitmap.pixels.size() != std::size_t(bitmap.width) * std::size_t(bitmap.height) * 3)
            __builtin_trap();
    } catch (const ImageError &) {
    }
    return 0;
}
