#include "BoxReducer.h"
#include "Codecs.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <string>
#include <vector>

namespace kelmo::imaging {
namespace {

// Deflate cannot expand its input by more than this.
constexpr std::uint64_t kLargestDeflateRatio = 1032;

struct MemorySource {
    ByteView data;
    std::size_t position = 0;
};

// libpng's read state, freed on every way out; its errors end with a long jump to the caller's
// setjmp, so the functions that hold one keep nothing with a destructor alive.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemorySource source;
    std::string error;

    explicit PngReader(ByteView data);
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader &) = delete;
    PngReader &operator=(const PngReader &) = delete;
};

void OnError(png_structp png, png_const_charp message)
{
    static_cast<PngReader *>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{
}

void ReadData(png_structp png, png_bytep out, png_size_t count)
{
    auto *source = static_cast<MemorySource *>(png_get_io_ptr(png));
    if (count > source->data.size() - source->position)
        png_error(png, "file is truncated");
    std::copy_n(source->data.data() + source->position, count, out);
    source->position += count;
}

PngReader::PngReader(ByteView data)
    : source{data, 0}
{
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
    if (png)
        info = png_create_info_struct(png);
    if (!png || !info)
        throw ImageError("cannot start the PNG library");
    png_set_read_fn(png, &source, ReadData);
}

// Reads the header and asks for 8-bit RGB rows: palettes and grey expanded, 16 bits scaled down,
// gamma brought to the screen's, and alpha dropped rather than blended. Returns the pass count, 0
// on error; fileRowBytes is a row's size as the file stores it.
int ReadHeader(PngReader &reader, std::uint64_t &fileRowBytes)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return 0;
    png_read_info(reader.png, reader.info);
    fileRowBytes = png_get_rowbytes(reader.png, reader.info);
    png_set_expand(reader.png);
    png_set_scale_16(reader.png);
    png_set_strip_alpha(reader.png);
    png_set_gray_to_rgb(reader.png);
    double gamma = 0;
    if (png_get_gAMA(reader.png, reader.info, &gamma))
        png_set_gamma(reader.png, PNG_DEFAULT_sRGB, gamma);
    const int passes = png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    return passes;
}

bool ReadRows(PngReader &reader, std::uint8_t *row, BoxReducer &reducer, png_uint_32 height)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(reader.png, row, nullptr);
        reducer.addRow(row);
    }
    return true;
}

bool ReadImage(PngReader &reader, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    png_read_image(reader.png, rows);
    return true;
}

// The bytes of all IDAT chunks, counting only what the file really holds.
std::uint64_t CompressedBytes(ByteView data)
{
    std::uint64_t total = 0;
    for (std::size_t at = 8; at + 8 <= data.size();) {
        const std::uint64_t length = (std::uint64_t{data[at]} << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
        const bool idat = data[at + 4] == 'I' && data[at + 5] == 'D' && data[at + 6] == 'A' && data[at + 7] == 'T';
        const std::uint64_t end = at + 12 + length;
        if (idat)
            total += std::min<std::uint64_t>(length, data.size() - (at + 8));
        if (end > data.size())
            break;
        at = static_cast<std::size_t>(end);
    }
    return total;
}

} // namespace

DecodedPicture DecodePng(ImagingContext &context, ByteView data, const TargetSizeRule &targetFor)
{
    PngReader reader(data);
    std::uint64_t fileRowBytes = 0;
    const int passes = ReadHeader(reader, fileRowBytes);
    if (passes == 0)
        throw ImageError("not a readable PNG file (" + reader.error + ")");
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    CheckPictureSize(width, height, context.options().pixelLimit);
    // Checked before any pixel memory is taken: a few bytes that claim a huge picture are refused.
    const std::uint64_t compressed = CompressedBytes(data);
    if (compressed * kLargestDeflateRatio + 64 < std::uint64_t{height} * (1 + fileRowBytes))
        throw ImageError("damaged PNG file (" + std::to_string(compressed) + " bytes of picture data cannot fill a picture of " +
                         std::to_string(width) + " x " + std::to_string(height) + " pixels)");

    DecodedPicture result;
    result.original = {static_cast<int>(width), static_cast<int>(height)};
    BoxReducer reducer(context, result.original, BoxReduction(context, result.original, targetFor));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    if (passes == 1) {
        // Row by row: only the reduced picture is ever held.
        Bytes row = context.takeBuffer(rowBytes);
        const bool read = ReadRows(reader, row.data(), reducer, height);
        context.recycle(std::move(row));
        if (!read)
            throw ImageError("damaged PNG file (" + reader.error + ")");
    } else {
        // Interlaced rows arrive in seven passes over the whole picture.
        Bytes whole = context.takeBuffer(rowBytes * height);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = whole.data() + rowBytes * y;
        const bool read = ReadImage(reader, rows.data());
        if (read)
            for (png_bytep row : rows)
                reducer.addRow(row);
        context.recycle(std::move(whole));
        if (!read)
            throw ImageError("damaged PNG file (" + reader.error + ")");
    }
    result.bitmap = reducer.finish();
    return result;
}

} // namespace kelmo::imaging
