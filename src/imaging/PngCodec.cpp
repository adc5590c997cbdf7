#include "Codecs.h"

#include <png.h>

namespace kelmo::imaging {
namespace {

// Frees libpng's state on every way out, including exceptions.
struct PngImage : png_image {
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(this); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

Bitmap DecodePng(ByteView data, std::uint64_t pixelLimit) {
    PngImage image;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        throw ImageError(std::string("not a readable PNG file (") + image.message + ")");
    CheckPictureSize(image.width, image.height, pixelLimit);

    // Read with alpha so that transparency is dropped rather than blended.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        throw ImageError(std::string("damaged PNG file (") + image.message + ")");

    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            bitmap.pixels[i * 3 + c] = rgba[i * 4 + c];
    return bitmap;
}

}  // namespace kelmo::imaging
