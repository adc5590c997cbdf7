#include "JpegTransform.h"

#include "Exiv2Setup.h"
#include "FileIO.h"

#include <exiv2/exiv2.hpp>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace kelmo::imaging {
namespace {

// A rotation or mirror moves one pair of edges across the picture; a part-block there could only
// be cut off or left unmoved, so that side must be a whole number of blocks.
struct TransformRule {
    JpegTransform transform;
    int operation;
    bool movesColumns; // the left and right edges change places, else the top and bottom
    bool swapsSides;
};

constexpr std::array kRules{
    TransformRule{JpegTransform::Rotate90, TJXOP_ROT90, false, true},
    TransformRule{JpegTransform::Rotate270, TJXOP_ROT270, true, true},
    TransformRule{JpegTransform::FlipHorizontal, TJXOP_HFLIP, true, false},
    TransformRule{JpegTransform::FlipVertical, TJXOP_VFLIP, false, false},
};

const TransformRule &RuleFor(JpegTransform transform)
{
    for (const TransformRule &rule : kRules)
        if (rule.transform == transform)
            return rule;
    throw ImageError("unknown transform");
}

// Warnings that mean coefficients were lost: writing them back would make the damage permanent.
constexpr std::array kDamageWarnings{"Premature end", "premature end", "bad Huffman", "bad arithmetic", "instead of RST"};

struct TjFree {
    void operator()(unsigned char *buffer) const { tjFree(buffer); }
};

void CheckWholeBlocks(tjhandle handle, ByteView jpeg, const TransformRule &rule)
{
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                            &colorspace) != 0)
        throw ImageError(std::string("not a readable JPEG file (") + tjGetErrorStr2(handle) + ")");
    if (subsampling < 0 || subsampling >= TJ_NUMSAMP)
        throw ImageError("the JPEG file uses a block layout Kelmo cannot transform");
    const int side = rule.movesColumns ? width : height;
    const int block = rule.movesColumns ? tjMCUWidth[subsampling] : tjMCUHeight[subsampling];
    if (side % block != 0)
        throw ImageError(std::string("its ") + (rule.movesColumns ? "width" : "height") + " of " + std::to_string(side) +
                         " pixels is not a whole number of its " + std::to_string(block) +
                         "-pixel JPEG blocks, so the part-block at the " + (rule.movesColumns ? "right" : "bottom") +
                         " edge could only be cut off or left where it is; a lossless transform is not possible");
}

Bitmap Transformed(const Bitmap &in, JpegTransform transform)
{
    const bool swap = RuleFor(transform).swapsSides;
    Bitmap out(swap ? in.height : in.width, swap ? in.width : in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            int tx = x, ty = y;
            switch (transform) {
            case JpegTransform::Rotate90: tx = in.height - 1 - y, ty = x; break;
            case JpegTransform::Rotate270: tx = y, ty = in.width - 1 - x; break;
            case JpegTransform::FlipHorizontal: tx = in.width - 1 - x; break;
            case JpegTransform::FlipVertical: ty = in.height - 1 - y; break;
            }
            std::copy_n(in.at(x, y), 3, out.at(tx, ty));
        }
    return out;
}

// The EXIF preview turns with the picture. It is small and only a preview, so it is decoded and
// encoded again; one that cannot be decoded is removed rather than left showing the old way up.
void TransformPreview(ImagingContext &context, Exiv2::ExifData &exif, JpegTransform transform)
{
    const Exiv2::ExifThumbC reader(exif);
    const Exiv2::DataBuf preview = reader.copy();
    if (preview.size_ == 0)
        return;
    Exiv2::ExifThumb writer(exif);
    try {
        if (std::string(reader.mimeType()) != "image/jpeg")
            throw ImageError("not a JPEG preview");
        DecodedPicture decoded = DecodeJpeg(context, ByteView(preview.pData_, static_cast<std::size_t>(preview.size_)), {});
        const Bytes encoded = EncodeJpeg(context, Transformed(decoded.bitmap, transform), 90);
        context.recycle(std::move(decoded.bitmap));
        writer.setJpegThumbnail(encoded.data(), static_cast<long>(encoded.size()));
    } catch (const ImageError &) {
        writer.erase();
    }
}

// The pixels now stand the right way up: the orientation tag says so, the pixel sizes in the EXIF
// data follow a quarter turn, and the preview turns too. Everything else is kept. The file is left
// byte for byte as the transform wrote it when none of this applies.
Bytes UpdateMetadata(ImagingContext &context, Bytes jpeg, JpegTransform transform)
{
    PrepareExiv2();
    try {
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(jpeg.data(), static_cast<long>(jpeg.size())).release());
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        Exiv2::XmpData &xmp = image->xmpData();
        bool changed = false;
        for (const char *key : {"Exif.Image.Orientation", "Exif.Thumbnail.Orientation"}) {
            const auto found = exif.findKey(Exiv2::ExifKey(key));
            if (found != exif.end() && found->toLong() != 1) {
                *found = std::uint16_t{1};
                changed = true;
            }
        }
        const auto xmpOrientation = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
        if (xmpOrientation != xmp.end() && xmpOrientation->toString() != "1") {
            xmpOrientation->setValue("1");
            changed = true;
        }
        if (RuleFor(transform).swapsSides) {
            const auto wide = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
            const auto high = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
            if (wide != exif.end() && high != exif.end()) {
                const std::string width = wide->toString();
                wide->setValue(high->toString());
                high->setValue(width);
                changed = true;
            }
        }
        if (exif.findKey(Exiv2::ExifKey("Exif.Thumbnail.JPEGInterchangeFormat")) != exif.end()) {
            TransformPreview(context, exif, transform);
            changed = true;
        }
        if (!changed)
            return jpeg;
        return WriteMetadataBack(*image);
    } catch (const Exiv2::AnyError &error) {
        throw ImageError(std::string("its EXIF data cannot be updated (") + error.what() + ")");
    }
}

} // namespace

Bytes TransformJpeg(ImagingContext &context, ByteView jpeg, JpegTransform transform)
{
    const TransformRule &rule = RuleFor(transform);
    tjhandle handle = context.jpegTransformer();
    CheckWholeBlocks(handle, jpeg, rule);
    tjtransform how{};
    how.op = rule.operation;
    how.options = TJXOPT_PERFECT;
    unsigned char *raw = nullptr;
    unsigned long size = 0;
    const int status = tjTransform(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &raw, &size, &how, 0);
    std::unique_ptr<unsigned char, TjFree> buffer(raw);
    if (status != 0) {
        const std::string warning = JpegWarning(handle, "cannot transform the JPEG file");
        for (const char *damage : kDamageWarnings)
            if (warning.find(damage) != std::string::npos)
                throw ImageError("its JPEG data is damaged (" + warning + ")");
    }
    if (!buffer || size == 0)
        throw ImageError("cannot transform the JPEG file (no output)");
    return UpdateMetadata(context, Bytes(buffer.get(), buffer.get() + size), transform);
}

std::string TransformJpegFile(ImagingContext &context, const std::filesystem::path &path, JpegTransform transform)
{
    try {
        const Bytes original = ReadFileBytes(path);
        Bytes transformed;
        try {
            transformed = TransformJpeg(context, original, transform);
        } catch (const ImageError &error) {
            return "cannot transform " + path.string() + ", it was left as it was: " + error.what();
        }
        ReplaceFile(path, transformed);
        return {};
    } catch (const std::bad_alloc &) {
        return "not enough memory to transform " + path.string();
    } catch (const std::exception &error) {
        return error.what();
    }
}

} // namespace kelmo::imaging
