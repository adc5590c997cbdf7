/*
 * Decodes JPEG data into an RGB Bitmap and encodes one back, using the context's TurboJPEG handles
 * and its pooled buffers. Decoding reads the header first to check the pixel limit and may pick a
 * DCT scale-down from the caller's target. CMYK output is converted to RGB through a pooled
 * scratch buffer. JpegWarning returns the library's recoverable warnings and throws on real
 * errors.
 */
#include "Codecs.h"

#include <turbojpeg.h>

#include <algorithm>

namespace kelmo::imaging {
namespace {

std::string LibraryMessage(tjhandle handle)
{
    return tjGetErrorStr2(handle);
}

// The strongest DCT reduction that still leaves twice the target along both axes; 1 when none does.
int ReductionFor(Size original, Size target)
{
    for (int denominator : {8, 4, 2}) {
        // Sides round up, as the scaled decoder's output does. For a 4000×3000 picture and a
        // 400×300 target, 1/8 gives 500×375, which is under twice the target, so 1/4 (1000×750) is
        // chosen.
        const long long w = (original.width + denominator - 1) / denominator;
        const long long h = (original.height + denominator - 1) / denominator;
        if (target.width > 0 && target.height > 0 && w >= 2LL * target.width && h >= 2LL * target.height)
            return denominator;
    }
    return 1;
}

bool IsCmyk(int colorspace)
{
    return colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
}

// libjpeg hands CMYK over inverted, as Adobe writes it, so full ink reads as 0.
void CmykToRgb(const Bytes &cmyk, Bitmap &bitmap)
{
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned k = cmyk[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            bitmap.pixels[i * 3 + c] = static_cast<std::uint8_t>((cmyk[i * 4 + c] * k + 127) / 255);
    }
}

} // namespace

std::string JpegWarning(void *handle, const std::string &failure)
{
    const std::string message = LibraryMessage(handle);
    // Only a warning-level code lets the caller go on; any other error throws with the failure
    // text.
    if (tjGetErrorCode(handle) != TJERR_WARNING)
        throw ImageError(failure + " (" + message + ")");
    return message;
}

DecodedPicture DecodeJpeg(ImagingContext &context, ByteView data, const TargetSizeRule &targetFor)
{
    tjhandle handle = context.jpegDecoder();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, data.data(), static_cast<unsigned long>(data.size()), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        width <= 0 || height <= 0)
        throw ImageError("not a readable JPEG file (" + LibraryMessage(handle) + ")");
    CheckPictureSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), context.options().pixelLimit);

    DecodedPicture result;
    result.original = {width, height};
    int reduction = 1;
    if (targetFor && context.options().reducedDecoding)
        reduction = ReductionFor(result.original, targetFor(result.original));
    // The bitmap sides round up to match the scaled output, so a height of 3001 at 1/4 gives 751
    // rows.
    result.bitmap = context.takeBitmap((width + reduction - 1) / reduction, (height + reduction - 1) / reduction);

    const bool cmyk = IsCmyk(colorspace);
    Bytes cmykPixels;
    if (cmyk)
        cmykPixels = context.takeBuffer(static_cast<std::size_t>(result.bitmap.width) * result.bitmap.height * 4);
    // CMYK is decoded into a scratch buffer with 4 bytes per pixel and then converted into the
    // 3-byte bitmap.
    std::uint8_t *out = cmyk ? cmykPixels.data() : result.bitmap.pixels.data();
    // Like other viewers, a file that ends early or holds damaged data is shown as far as it
    // decodes (the rest comes out grey), with the library's warning passed on.
    if (tjDecompress2(handle, data.data(), static_cast<unsigned long>(data.size()), out, result.bitmap.width, 0,
                      result.bitmap.height, cmyk ? TJPF_CMYK : TJPF_RGB, 0) != 0)
        result.warning = "damaged JPEG data, shown as far as it decodes (" + JpegWarning(handle, "damaged JPEG file") + ")";
    if (cmyk) {
        CmykToRgb(cmykPixels, result.bitmap);
        context.recycle(std::move(cmykPixels));
    }
    return result;
}

Bytes EncodeJpeg(ImagingContext &context, const Bitmap &bitmap, int quality)
{
    if (bitmap.empty())
        throw ImageError("cannot write a picture without pixels");
    tjhandle handle = context.jpegEncoder();
    // tjBufSize gives the worst case for 4:2:0 output, so with TJFLAG_NOREALLOC the library writes
    // into this pooled buffer without replacing it. Afterwards out is cut down to the written
    // size.
    Bytes out = context.takeBuffer(tjBufSize(bitmap.width, bitmap.height, TJSAMP_420));
    unsigned char *buffer = out.data();
    unsigned long size = static_cast<unsigned long>(out.size());
    if (tjCompress2(handle, bitmap.pixels.data(), bitmap.width, 0, bitmap.height, TJPF_RGB, &buffer, &size, TJSAMP_420,
                    std::clamp(quality, 1, 100), TJFLAG_NOREALLOC) != 0)
        throw ImageError("cannot encode the JPEG picture (" + LibraryMessage(handle) + ")");
    out.resize(size);
    return out;
}

} // namespace kelmo::imaging
