#pragma once

// The individual picture codecs behind the registry in PictureIO.h. Every reader takes the
// whole file in memory, refuses pictures above the pixel limit before allocating them and throws
// ImageError with a readable reason for anything it cannot decode.

#include "Bitmap.h"
#include "ImagingContext.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kelmo::imaging {

using ByteView = std::span<const std::uint8_t>;

// Maps a picture's real size to the size the caller will resample it to.
using TargetSizeRule = std::function<Size(Size original)>;

struct DecodedPicture {
    Bitmap bitmap; // may be smaller than original when a reduced decode was allowed
    Size original; // the picture's real size
    std::string warning; // what was wrong with a file that could still be used, else empty
};

// Throws unless width × height is a non-empty picture within the limit.
void CheckPictureSize(std::uint64_t width, std::uint64_t height, std::uint64_t pixelLimit);

// JPEG: grey and CMYK pictures come out as RGB. With a target rule and reduced decoding
// allowed in the context, decodes at 1/8, 1/4 or 1/2 scale when that still leaves at least
// twice the target size along both axes. Damaged data gives a warning, not a failure.
DecodedPicture DecodeJpeg(ImagingContext &context, ByteView data, const TargetSizeRule &targetFor);
// Baseline JPEG with 4:2:0 chroma; quality is clamped to 1..100.
Bytes EncodeJpeg(ImagingContext &context, const Bitmap &bitmap, int quality);

// After a failed TurboJPEG call: the library's message when it only warned, else throws
// ImageError with failure and that message.
std::string JpegWarning(void *handle, const std::string &failure);

// PNG and TIFF: read row by row; with a target rule and reduced decoding allowed, averaged down
// by whole blocks while reading (see BoxReduction), so a huge picture is never held whole. A file
// whose data is too short to fill its declared size is refused before anything is allocated. TIFF
// data damaged beyond that gives a warning, not a failure.
DecodedPicture DecodePng(ImagingContext &context, ByteView data, const TargetSizeRule &targetFor);
DecodedPicture DecodeTiff(ImagingContext &context, ByteView data, const TargetSizeRule &targetFor);

Bitmap DecodeBmp(ByteView data, std::uint64_t pixelLimit);
Bitmap DecodePcx(ByteView data, std::uint64_t pixelLimit);
Bitmap DecodePnm(ByteView data, std::uint64_t pixelLimit);

// JPEG 2000, either a JP2 file or a bare codestream (.jpc); the reader tells them apart by content.
Bitmap DecodeJpeg2000(ByteView data, std::uint64_t pixelLimit);
enum class Jpeg2000Container { Jp2, Codestream };
// options: empty, or "rate=r" with 0 < r. The rate is the wanted file size as a fraction of the
// raw 24-bit picture (rate=0.05 asks for a 20:1 compression, lossy 9/7 wavelet); a rate of 1 or
// more, or no rate at all, gives lossless coding with the reversible 5/3 wavelet.
Bytes EncodeJpeg2000(const Bitmap &bitmap, Jpeg2000Container container, const std::string &options);

} // namespace kelmo::imaging
