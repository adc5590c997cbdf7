/*
 * Decodes a TIFF file held in memory into a reduced RGB bitmap through libtiff. libtiff reads via
 * client callbacks over a MemoryFile, which also keeps the first error message libtiff reports.
 * DecodeTiff opens the file with a capped allocation size and checks the picture size. It also
 * checks that the stored strip or tile data could fill the picture. It then feeds rows top-down to
 * a BoxReducer: through libtiff's RGBA interface in bands, or scanline by scanline for 16-bit
 * interleaved CMYK. Problems found before decoding throw ImageError; errors libtiff reads past
 * become a warning on the result.
 */
#include "BoxReducer.h"
#include "Codecs.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kelmo::imaging {
namespace {

// libtiff reads through these callbacks from the file already in memory.
struct MemoryFile {
    ByteView data;
    // Read offset. A seek may set it past the end, after which reads return 0 bytes.
    std::uint64_t position = 0;
    // First message from OnError; it stays empty while libtiff has reported none.
    std::string error;
};

tmsize_t ReadProc(thandle_t handle, void *buffer, tmsize_t size)
{
    auto *file = static_cast<MemoryFile *>(handle);
    // A negative request, or a position at or past the end, reads nothing, which libtiff sees as
    // the end of the data.
    if (size < 0 || file->position >= file->data.size())
        return 0;
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), file->data.size() - file->position);
    std::memcpy(buffer, file->data.data() + file->position, count);
    file->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t, void *, tmsize_t)
{
    // The file is opened for reading only; -1 reports any write as failed.
    return -1;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto *file = static_cast<MemoryFile *>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->data.size();
    file->position = base + offset;
    return file->position;
}

int CloseProc(thandle_t)
{
    return 0;
}
toff_t SizeProc(thandle_t handle)
{
    return static_cast<MemoryFile *>(handle)->data.size();
}
int MapProc(thandle_t, void **, toff_t *)
{
    // Returning 0 reports no mapping, so libtiff reads through ReadProc.
    return 0;
}
void UnmapProc(thandle_t, void *, toff_t)
{
}

int OnError(TIFF *, void *user, const char *, const char *format, va_list args)
{
    auto *file = static_cast<MemoryFile *>(user);
    // Only the first message is kept; vsnprintf cuts it to 511 characters.
    if (file->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        file->error = text;
    }
    return 1;
}

int OnWarning(TIFF *, void *, const char *, const char *, va_list)
{
    // Warnings are dropped.
    return 1;
}

struct TiffCloser {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
struct OptionsFreer {
    void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};

// How far each compression can at most expand its data; others get a generous bound.
std::uint64_t LargestRatio(std::uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    case COMPRESSION_LZW: return 4096;
    default: return 1 << 16;
    }
}

// The strip or tile data the file really holds: byte counts are cut at the end of the file.
std::uint64_t StoredBytes(TIFF *tiff, ByteView data)
{
    const std::uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, i);
        const std::uint64_t bytes = TIFFGetStrileByteCount(tiff, i);
        // An entry that starts past the end adds nothing, and one that runs over the end counts
        // only up to it. Byte counts in the header therefore cannot claim data the file lacks.
        if (offset < data.size())
            total += std::min<std::uint64_t>(bytes, data.size() - offset);
    }
    return total;
}

void CheckDataCanFill(TIFF *tiff, ByteView data, std::uint32_t width, std::uint32_t height)
{
    std::uint16_t samples = 1, bits = 1, compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // Bytes per row, rounded up to whole bytes, times rows. A 1000 × 1000 8-bit RGB picture needs
    // (1000·3·8+7)/8 = 3000 bytes per row, 3,000,000 in all. With deflate's ratio of 1032 that
    // takes at least 2907 stored bytes; fewer throws before any picture memory is taken.
    const std::uint64_t needed = (std::uint64_t{width} * samples * bits + 7) / 8 * height;
    const std::uint64_t stored = StoredBytes(tiff, data);
    if (stored * LargestRatio(compression) < needed)
        throw ImageError("damaged TIFF file (" + std::to_string(stored) + " bytes of picture data cannot fill a picture of " +
                         std::to_string(width) + " x " + std::to_string(height) + " pixels)");
}

std::string Told(const std::string &error)
{
    return error.empty() ? "the library gave no reason" : error;
}

struct RgbaImageEnd {
    void operator()(TIFFRGBAImage *image) const { TIFFRGBAImageEnd(image); }
};

// Read in bands of whole strips or tiles, so that only the reduced picture is held whole. Other
// row orders than top-down are rare and read in one band.
void ReadRgbaBands(TIFF *tiff, const MemoryFile &file, Bytes &row, BoxReducer &reducer)
{
    char why[1024] = "";
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tiff, why) || !TIFFRGBAImageBegin(&image, tiff, 0, why))
        throw ImageError(std::string("unsupported TIFF file (") + why + ")");
    // Ends the RGBA reader on every exit, including the throws below.
    std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&image);
    const std::uint32_t width = image.width, height = image.height;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    // band starts at the full height, which other orientations keep, giving one read of the whole
    // picture.
    std::uint32_t band = height;
    if (orientation == ORIENTATION_TOPLEFT) {
        if (TIFFIsTiled(tiff))
            TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
        else
            TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
        // A missing tile length, or a rows-per-strip value larger than the picture, ends up as one
        // band of height rows; 0 becomes 1.
        band = std::clamp<std::uint32_t>(band, 1, height);
    }
    // Asking for top-left orientation makes raster row 0 the band's top row.
    image.req_orientation = ORIENTATION_TOPLEFT;
    // Holds one band of packed 32-bit pixels; the last band may use fewer rows.
    std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> raster(static_cast<std::size_t>(width) * band);
    for (std::uint32_t top = 0; top < height; top += band) {
        const std::uint32_t rows = std::min(band, height - top);
        // row_offset picks the band's first row within the picture.
        image.row_offset = static_cast<int>(top);
        if (!TIFFRGBAImageGet(&image, raster.data(), width, rows))
            throw ImageError("damaged TIFF file (" + Told(file.error) + ")");
        for (std::uint32_t y = 0; y < rows; ++y) {
            const std::uint32_t *in = raster.data() + static_cast<std::size_t>(y) * width;
            for (std::uint32_t x = 0; x < width; ++x) {
                // Alpha is dropped; only red, green and blue reach the row.
                row[x * 3] = static_cast<std::uint8_t>(TIFFGetR(in[x]));
                row[x * 3 + 1] = static_cast<std::uint8_t>(TIFFGetG(in[x]));
                row[x * 3 + 2] = static_cast<std::uint8_t>(TIFFGetB(in[x]));
            }
            reducer.addRow(row.data());
        }
    }
}

// libtiff's RGBA reading takes 8-bit inks only; 16-bit CMYK with interleaved samples in strips,
// as editors write it, is read row by row here.
bool IsWideCmyk(TIFF *tiff)
{
    // These starting values rule the file out unless its tags say otherwise. photometric starts at
    // 0, so a file without that tag does not match.
    std::uint16_t photometric = 0, inkset = INKSET_CMYK, bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkset);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    return photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK && bits == 16 && samples >= 4 &&
        planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tiff);
}

// Ink 0 is bare paper: each channel is (1 - its ink) × (1 - black).
void ReadWideCmyk(TIFF *tiff, const MemoryFile &file, Bytes &row, BoxReducer &reducer)
{
    std::uint32_t width = 0, height = 0;
    std::uint16_t samples = 4;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    std::vector<std::uint16_t, UninitialisedAllocator<std::uint16_t>> line(
        std::max<std::size_t>(static_cast<std::size_t>(TIFFScanlineSize64(tiff)) / 2, std::size_t{width} * samples));
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are read in order from 0, as libtiff's scanline reading of compressed strips
        // requires.
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0)
            throw ImageError("damaged TIFF file (" + Told(file.error) + ")");
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint16_t *inks = line.data() + std::size_t{x} * samples;
            // inks[3] is black. Samples past the fourth are stepped over by the stride.
            const std::uint32_t paper = 65535u - inks[3];
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = static_cast<std::uint8_t>((65535u - inks[c]) * paper / 65535u >> 8);
        }
        reducer.addRow(row.data());
    }
}

} // namespace

DecodedPicture DecodeTiff(ImagingContext &context, ByteView data, const TargetSizeRule &targetFor)
{
    MemoryFile file{data, 0, {}};
    std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &file);
    // Bounds libtiff's own buffers; the picture itself is bounded by the pixel limit below.
    const std::uint64_t pixelLimit = context.options().pixelLimit;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(),
                                        static_cast<tmsize_t>(std::min<std::uint64_t>(pixelLimit * 8, 1ull << 32)));
    // Mode "rm" reads without memory mapping; the callbacks above serve every read from data.
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("picture", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                                                             SizeProc, MapProc, UnmapProc, options.get()));
    if (!tiff)
        throw ImageError("not a readable TIFF file (" + Told(file.error) + ")");

    std::uint32_t width = 0, height = 0;
    // A missing dimension stays 0 and is passed on as such to CheckPictureSize.
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    CheckPictureSize(width, height, pixelLimit);
    CheckDataCanFill(tiff.get(), data, width, height);

    DecodedPicture result;
    result.original = {static_cast<int>(width), static_cast<int>(height)};
    BoxReducer reducer(context, result.original, BoxReduction(context, result.original, targetFor));
    // Row buffer of width × 3 bytes, shared by both readers; it goes back to the context after
    // reading.
    Bytes row = context.takeBuffer(static_cast<std::size_t>(width) * 3);
    if (IsWideCmyk(tiff.get()))
        ReadWideCmyk(tiff.get(), file, row, reducer);
    else
        ReadRgbaBands(tiff.get(), file, row, reducer);
    context.recycle(std::move(row));
    result.bitmap = reducer.finish();
    // libtiff reads on past damaged strips; the picture is used, with what went wrong.
    if (!file.error.empty())
        result.warning = "damaged TIFF data, shown as far as it decodes (" + file.error + ")";
    return result;
}

} // namespace kelmo::imaging
