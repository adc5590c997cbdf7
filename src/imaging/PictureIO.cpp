/*
 * Keeps a fixed table of picture formats and routes loading and saving through it by file
 * extension. FindPictureFormat matches the lower-cased extension against each row's word list.
 * LoadPicture reads the file into a buffer borrowed from the context, lets inspect see the bytes,
 * then calls the row's reader; SavePicture calls the row's writer and replaces the file.
 * CheckPictureSize is the dimension guard, also called by the PCX reader.
 */
#include "PictureIO.h"

#include "FileIO.h"

#include <array>
#include <cctype>
#include <limits>
#include <string>

namespace kelmo::imaging {
namespace {

// Adapts a decoder that takes only bytes and a pixel limit to the table's reader signature. It
// ignores the target rule, so original is simply the decoded size.
template <Bitmap (*Decode)(ByteView, std::uint64_t)>
DecodedPicture ReadWhole(ImagingContext &context, ByteView data, const TargetSizeRule &)
{
    DecodedPicture picture;
    picture.bitmap = Decode(data, context.options().pixelLimit);
    picture.original = picture.bitmap.size();
    return picture;
}

Bytes WriteJpeg(ImagingContext &context, const Bitmap &bitmap, const WriteOptions &options)
{
    return EncodeJpeg(context, bitmap, options.jpegQuality);
}

template <Jpeg2000Container Container> Bytes WriteJpeg2000(ImagingContext &, const Bitmap &bitmap, const WriteOptions &options)
{
    return EncodeJpeg2000(bitmap, Container, options.jpeg2000Options);
}

// Rows are searched in order and the first whose list holds the extension wins. A null writer
// marks a read-only format, which SavePicture refuses.
constexpr std::array kFormats{
    PictureFormat{"JPEG", "jpg jpeg jpe", DecodeJpeg, WriteJpeg},
    PictureFormat{"PNG", "png", DecodePng, nullptr},
    PictureFormat{"BMP", "bmp", ReadWhole<DecodeBmp>, nullptr},
    PictureFormat{"PCX", "pcx", ReadWhole<DecodePcx>, nullptr},
    PictureFormat{"PNM", "pnm ppm pgm pbm", ReadWhole<DecodePnm>, nullptr},
    PictureFormat{"TIFF", "tif tiff", DecodeTiff, nullptr},
    PictureFormat{"JPEG 2000", "jp2", ReadWhole<DecodeJpeg2000>, WriteJpeg2000<Jpeg2000Container::Jp2>},
    PictureFormat{"JPEG 2000 codestream", "jpc j2k", ReadWhole<DecodeJpeg2000>, WriteJpeg2000<Jpeg2000Container::Codestream>},
};

bool ListContains(std::string_view list, std::string_view word)
{
    // Compares whole space-separated words, so "jpe" matches only the word "jpe" and never the
    // start of "jpeg".
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        if (list.substr(0, space) == word)
            return true;
        list = space == std::string_view::npos ? std::string_view{} : list.substr(space + 1);
    }
    return false;
}

std::string LowerExtension(const std::filesystem::path &path)
{
    std::string extension = path.extension().string();
    // Drops the leading dot, so "photo.JPG" ends as "jpg". A path with no extension gives an empty
    // string, which FindPictureFormat turns into null.
    if (!extension.empty())
        extension.erase(0, 1);
    for (char &c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

const PictureFormat &RequireFormat(const std::filesystem::path &path)
{
    if (const PictureFormat *format = FindPictureFormat(path))
        return *format;
    throw ImageError("unsupported picture type \"" + path.extension().string() + "\"");
}

} // namespace

void CheckPictureSize(std::uint64_t width, std::uint64_t height, std::uint64_t pixelLimit)
{
    if (width == 0 || height == 0)
        throw ImageError("the picture has no pixels");
    // Each side stays under a quarter of the int range; with both sides that small, the product
    // cannot overflow 64 bits.
    constexpr std::uint64_t kSideLimit = std::numeric_limits<int>::max() / 4;
    if (width > kSideLimit || height > kSideLimit || width * height > pixelLimit) {
        // Limits of a million or more are shown in whole megapixels, rounded down, so 2,500,000
        // shows as "2 megapixels".
        const std::string limit = pixelLimit >= 1'000'000 ? std::to_string(pixelLimit / 1'000'000) + " megapixels"
                                                          : std::to_string(pixelLimit) + " pixels";
        throw ImageError("the picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is larger than the limit of " + limit);
    }
}

const PictureFormat *FindPictureFormat(const std::filesystem::path &path)
{
    const std::string extension = LowerExtension(path);
    if (extension.empty())
        return nullptr;
    for (const PictureFormat &format : kFormats)
        if (ListContains(format.extensions, extension))
            return &format;
    return nullptr;
}

DecodedPicture LoadPicture(ImagingContext &context, const std::filesystem::path &path, const TargetSizeRule &targetFor,
                           const std::function<void(ByteView)> &inspect)
{
    // The format is settled before any reading, so an unsupported extension fails without touching
    // the file.
    const PictureFormat &format = RequireFormat(path);
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, unknown);
    // When file_size fails, the buffer is requested with no size hint and the read itself decides
    // the length.
    Bytes data = ReadFileBytes(path, context.takeBuffer(unknown ? 0 : static_cast<std::size_t>(size)));
    try {
        if (data.empty())
            throw ImageError("the file is empty");
        if (inspect)
            inspect(data);
        DecodedPicture picture = format.read(context, data, targetFor);
        context.recycle(std::move(data));
        return picture;
    } catch (...) {
        context.recycle(std::move(data));
        throw;
    }
}

void SavePicture(ImagingContext &context, const Bitmap &bitmap, const std::filesystem::path &path, const WriteOptions &options)
{
    const PictureFormat &format = RequireFormat(path);
    if (!format.write)
        throw ImageError("Kelmo cannot write " + std::string(format.name) + " pictures");
    Bytes bytes = format.write(context, bitmap, options);
    ReplaceFile(path, bytes);
    context.recycle(std::move(bytes));
}

} // namespace kelmo::imaging
