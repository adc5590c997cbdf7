#include "JpegTransform.h"

#include "ExifText.h"
#include "Exiv2Setup.h"
#include "FileIO.h"
#include "Orientation.h"

#include <exiv2/exiv2.hpp>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace kelmo::imaging {
namespace {

// The orientation each command turns the picture as shown to.
int OrientationOf(JpegTransform transform)
{
    switch (transform) {
    case JpegTransform::Rotate90: return 6;
    case JpegTransform::Rotate270: return 8;
    case JpegTransform::FlipHorizontal: return 2;
    case JpegTransform::FlipVertical: return 4;
    }
    throw ImageError("unknown transform");
}

// The lossless operation that stores a picture as an orientation turns it. A rotation or mirror
// moves edges across the picture; a part-block on one of them could only be cut off or left
// unmoved, so the sides whose edges move must be whole numbers of blocks.
struct LosslessRule {
    int orientation;
    int operation;
    bool wholeWidth;
    bool wholeHeight;
};

constexpr std::array kRules{
    LosslessRule{1, TJXOP_NONE, false, false},      LosslessRule{2, TJXOP_HFLIP, true, false},
    LosslessRule{3, TJXOP_ROT180, true, true},      LosslessRule{4, TJXOP_VFLIP, false, true},
    LosslessRule{5, TJXOP_TRANSPOSE, false, false}, LosslessRule{6, TJXOP_ROT90, false, true},
    LosslessRule{7, TJXOP_TRANSVERSE, true, true},  LosslessRule{8, TJXOP_ROT270, true, false},
};

const LosslessRule &RuleFor(int orientation)
{
    for (const LosslessRule &rule : kRules)
        if (rule.orientation == orientation)
            return rule;
    return kRules[0];
}

// Warnings that mean coefficients were lost: writing them back would make the damage permanent.
constexpr std::array kDamageWarnings{"Premature end", "premature end", "bad Huffman", "bad arithmetic", "instead of RST"};

struct TjFree {
    void operator()(unsigned char *buffer) const { tjFree(buffer); }
};

void CheckWholeBlocks(tjhandle handle, ByteView jpeg, const LosslessRule &rule)
{
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                            &colorspace) != 0)
        throw ImageError(std::string("it is not a readable JPEG file (") + tjGetErrorStr2(handle) + ")");
    if (subsampling < 0 || subsampling >= TJ_NUMSAMP)
        throw ImageError("the JPEG file uses a block layout Kelmo cannot transform");
    const struct {
        bool whole;
        const char *side;
        int size;
        int block;
        const char *edge;
    } sides[] = {{rule.wholeWidth, "width", width, tjMCUWidth[subsampling], "right"},
                 {rule.wholeHeight, "height", height, tjMCUHeight[subsampling], "bottom"}};
    for (const auto &side : sides)
        if (side.whole && side.size % side.block != 0)
            throw ImageError(std::string("its ") + side.side + " of " + std::to_string(side.size) +
                             " pixels is not a whole number of its " + std::to_string(side.block) +
                             "-pixel JPEG blocks, so the part-block at the " + side.edge +
                             " edge could only be cut off or left where it is; a lossless transform is not possible");
}

// The EXIF preview turns with the picture. It is small and only a preview, so it is decoded and
// encoded again; one that cannot be decoded is removed rather than left showing the old way up.
void TransformPreview(ImagingContext &context, Exiv2::ExifData &exif, int orientation)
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
        Bitmap turned = UprightBitmap(context, decoded.bitmap, orientation);
        context.recycle(std::move(decoded.bitmap));
        const Bytes encoded = EncodeJpeg(context, turned, 90);
        context.recycle(std::move(turned));
        writer.setJpegThumbnail(encoded.data(), static_cast<long>(encoded.size()));
    } catch (const ImageError &) {
        writer.erase();
    }
}

// The pixels now stand the right way up: the orientation tag says so, the pixel sizes in the EXIF
// data follow a quarter turn, and the preview turns too. Everything else is kept. The file is left
// byte for byte as the transform wrote it when none of this applies.
Bytes UpdateMetadata(ImagingContext &context, Bytes jpeg, int orientation)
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
        if (LiesOnItsSide(orientation)) {
            const auto wide = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
            const auto high = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
            if (wide != exif.end() && high != exif.end()) {
                const std::string width = wide->toString();
                wide->setValue(high->toString());
                high->setValue(width);
                changed = true;
            }
        }
        if (orientation != kUprightOrientation &&
            exif.findKey(Exiv2::ExifKey("Exif.Thumbnail.JPEGInterchangeFormat")) != exif.end()) {
            TransformPreview(context, exif, orientation);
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
    const LosslessRule &rule = RuleFor(CombinedOrientation(ReadOrientation(jpeg), OrientationOf(transform)));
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
        throw ImageError("the JPEG file could not be transformed (no output)");
    return UpdateMetadata(context, Bytes(buffer.get(), buffer.get() + size), rule.orientation);
}

std::string TransformRefusal(const std::filesystem::path &path, const std::string &reason)
{
    return "Cannot transform " + path.string() + ": " + reason + ".";
}

std::string TransformJpegFile(ImagingContext &context, const std::filesystem::path &path, JpegTransform transform)
{
    try {
        const Bytes original = ReadFileBytes(path);
        Bytes transformed;
        try {
            transformed = TransformJpeg(context, original, transform);
        } catch (const ImageError &error) {
            return TransformRefusal(path, error.what()) + " The file was left as it was.";
        }
        ReplaceFile(path, transformed);
        return {};
    } catch (const std::bad_alloc &) {
        return TransformRefusal(path, "there is not enough memory");
    } catch (const std::exception &error) {
        return TransformRefusal(path, error.what());
    }
}

} // namespace kelmo::imaging
