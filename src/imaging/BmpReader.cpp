/*
 * Decodes BMP data into 24-bit RGB bitmaps. DecodeBmp reads the header, checks the picture size
 * against the pixel limit, reads the palette and checks that the file holds enough pixel data, and
 * only after that allocates the bitmap. Every pixel passes through a sink that turns file rows
 * into picture rows and drops positions outside the picture. Uncompressed rows are read at a
 * four-byte-aligned stride, with palette indices, 24-bit triples and bit-field values all widened
 * to RGB. RLE8 and RLE4 data is decoded code by code onto a black background.
 */
#include "ByteReader.h"

#include <array>
#include <bit>

namespace kelmo::imaging {
namespace {

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

// One colour channel packed under a bit mask, widened to 8 bits.
class MaskedChannel {
public:
    // shift is the position of the mask's lowest set bit and max is the field's largest value, so
    // mask 0x03E0 gives shift 5 and max 31; an empty mask gives max 0.
    explicit MaskedChannel(std::uint32_t mask)
        : mask_(mask)
        , shift_(mask ? std::countr_zero(mask) : 0)
        , max_(mask ? (mask >> shift_) : 0)
    {
    }
    std::uint8_t operator()(std::uint32_t value) const
    {
        if (max_ == 0)
            return 0;
        // The 64-bit field keeps field * 255 from overflowing for a 32-bit mask.
        const std::uint64_t field = (value & mask_) >> shift_;
        // The result is rounded to the nearest value: a 5-bit field of 31 gives (7905 + 15) / 31 =
        // 255, and 16 gives (4080 + 15) / 31 = 132.
        return static_cast<std::uint8_t>((field * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t max_;
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0; // always positive; topDown says which way rows run
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = Rgb;
    std::array<std::uint32_t, 3> masks{};
    std::uint32_t paletteEntries = 0;
    // Palette entries are blue, green, red and a reserved byte after info headers of 40 bytes or
    // more; the 12-byte core header stores three bytes each.
    int paletteEntrySize = 4;
    // The palette starts after the 14-byte file header and the info header, plus any masks stored
    // between them.
    std::size_t paletteOffset = 0;
    std::size_t pixelOffset = 0;
};

Header ReadHeader(ByteReader &in)
{
    if (in.size() < 2 || in.u8() != 'B' || in.u8() != 'M')
        throw ImageError("not a BMP file");
    Header h;
    // Skips the file size and the reserved fields; the 4-byte offset of the pixel data follows.
    in.skip(8);
    h.pixelOffset = in.u32le();
    const std::uint32_t infoSize = in.u32le();
    // The 12-byte core header has unsigned 16-bit width and height, so such a file can never run
    // top-down.
    if (infoSize == 12) {
        h.width = in.u16le();
        h.height = in.u16le();
        in.skip(2);
        h.bitsPerPixel = in.u16le();
        h.paletteEntrySize = 3;
    } else if (infoSize >= 40) {
        h.width = in.i32le();
        h.height = in.i32le();
        in.skip(2);
        h.bitsPerPixel = in.u16le();
        h.compression = in.u32le();
        // Skips the image size and the two resolutions, and later the count of important colours,
        // none of which the decoder uses.
        in.skip(12);
        h.paletteEntries = in.u32le();
        in.skip(4);
        const bool fieldsFollow = h.compression == BitFields || h.compression == AlphaBitFields;
        // The masks are part of headers of 52 bytes or more, and follow a 40-byte header only for
        // the bit-field compressions.
        if (infoSize >= 52 || fieldsFollow)
            for (auto &mask : h.masks)
                mask = in.u32le();
        // The fourth, alpha mask after a 40-byte header is read past and not used.
        if (infoSize == 40 && h.compression == AlphaBitFields)
            in.skip(4);
    } else {
        in.fail("unknown header size " + std::to_string(infoSize));
    }
    h.paletteOffset = 14 + static_cast<std::size_t>(infoSize);
    if (infoSize == 40 && (h.compression == BitFields || h.compression == AlphaBitFields))
        h.paletteOffset += h.compression == BitFields ? 12 : 16;

    // A negative height marks rows stored top to bottom; the header keeps it positive.
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (h.width <= 0 || h.height <= 0)
        in.fail("picture has no pixels");
    const bool rle = h.compression == Rle8 || h.compression == Rle4;
    // Only these pairs of compression and bit depth decode; anything else stops with the bit count
    // and the compression code.
    const bool valid = (h.compression == Rgb &&
                        (h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 || h.bitsPerPixel == 16 ||
                         h.bitsPerPixel == 24 || h.bitsPerPixel == 32)) ||
        (h.compression == Rle8 && h.bitsPerPixel == 8) || (h.compression == Rle4 && h.bitsPerPixel == 4) ||
        ((h.compression == BitFields || h.compression == AlphaBitFields) && (h.bitsPerPixel == 16 || h.bitsPerPixel == 32));
    if (!valid)
        in.fail("unsupported kind: " + std::to_string(h.bitsPerPixel) + " bits, compression " + std::to_string(h.compression));
    if (rle && h.topDown)
        in.fail("compressed pictures cannot run top-down");
    // Uncompressed 16- and 32-bit pixels use fixed 5-5-5 and 8-8-8 masks, replacing any masks a
    // long header carried.
    if (h.compression == Rgb && h.bitsPerPixel == 16)
        h.masks = {0x7C00, 0x03E0, 0x001F};
    if (h.compression == Rgb && h.bitsPerPixel == 32)
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    return h;
}

// Entries beyond the file or beyond 256 are ignored; indices that reach past the palette read black.
Palette ReadPalette(ByteReader &in, const Header &h)
{
    Palette palette{};
    if (h.bitsPerPixel > 8)
        return palette;
    // A declared count of zero means the full 2^bits, so 4 bits give 16 entries.
    const std::uint32_t declared = h.paletteEntries ? h.paletteEntries : (1u << h.bitsPerPixel);
    // The palette may not run into the pixel data or past the file's end.
    const std::size_t end = std::min(h.pixelOffset, in.size());
    if (h.paletteOffset >= end)
        return palette;
    // For example, offset 54, pixel offset 1078 and 4-byte entries leave room for 256 entries.
    const std::size_t available = (end - h.paletteOffset) / h.paletteEntrySize;
    const std::size_t count = std::min<std::size_t>({declared, 256, available});
    in.seek(h.paletteOffset);
    for (std::size_t i = 0; i < count; ++i) {
        const ByteView entry = in.bytes(h.paletteEntrySize);
        // Entries are stored blue, green, red and reversed here into RGB.
        palette[i] = {entry[2], entry[1], entry[0]};
    }
    return palette;
}

class PixelSink {
public:
    PixelSink(Bitmap &bitmap, bool topDown)
        : bitmap_(bitmap)
        , topDown_(topDown)
    {
    }
    // Rows count in file order; pixels outside the picture are dropped.
    void put(std::int64_t x, std::int64_t fileRow, const std::array<std::uint8_t, 3> &rgb)
    {
        if (x < 0 || x >= bitmap_.width || fileRow < 0 || fileRow >= bitmap_.height)
            return;
        // In bottom-up files, file row 0 is the picture's bottom, so with height 10 it lands at y
        // 9.
        const int y = topDown_ ? static_cast<int>(fileRow) : bitmap_.height - 1 - static_cast<int>(fileRow);
        std::uint8_t *p = bitmap_.at(static_cast<int>(x), y);
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
    }

private:
    Bitmap &bitmap_;
    bool topDown_;
};

void ReadUncompressed(ByteReader &in, const Header &h, const Palette &palette, PixelSink &sink)
{
    // Rows are padded to a multiple of four bytes, so a 3-pixel row at 24 bits takes (72 + 31) /
    // 32 * 4 = 12 bytes, 9 of them pixels.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * h.bitsPerPixel + 31) / 32) * 4;
    const std::array<MaskedChannel, 3> channels{MaskedChannel(h.masks[0]), MaskedChannel(h.masks[1]), MaskedChannel(h.masks[2])};
    for (std::int64_t row = 0; row < h.height; ++row) {
        const ByteView line = in.bytes(stride);
        for (std::int64_t x = 0; x < h.width; ++x) {
            switch (h.bitsPerPixel) {
            case 1:
            case 4:
            case 8: {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * h.bitsPerPixel;
                const int shift = 8 - h.bitsPerPixel - static_cast<int>(bit % 8);
                // The leftmost pixel sits in the highest bits: a 4-bit pixel at x 1 starts at bit
                // 4, giving shift 8 - 4 - 4 = 0, the low nibble.
                const int index = (line[bit / 8] >> shift) & ((1 << h.bitsPerPixel) - 1);
                sink.put(x, row, palette[index]);
                break;
            }
            case 24: sink.put(x, row, {line[x * 3 + 2], line[x * 3 + 1], line[x * 3]}); break;
            default: {
                const std::size_t at = static_cast<std::size_t>(x) * (h.bitsPerPixel / 8);
                // Values are little-endian; 16-bit pixels read two bytes and 32-bit pixels four.
                std::uint32_t value = line[at] | (line[at + 1] << 8);
                if (h.bitsPerPixel == 32)
                    value |= (static_cast<std::uint32_t>(line[at + 2]) << 16) | (static_cast<std::uint32_t>(line[at + 3]) << 24);
                sink.put(x, row, {channels[0](value), channels[1](value), channels[2](value)});
            }
            }
        }
    }
}

// Runs and literals may overrun a row or the picture in hostile files; such pixels are dropped.
// A file that ends before the end-of-picture code is truncated.
void ReadRunLength(ByteReader &in, const Header &h, const Palette &palette, PixelSink &sink)
{
    const bool fourBit = h.compression == Rle4;
    auto pixelOf = [&](std::uint8_t value, std::int64_t i) {
        // An RLE4 run alternates the value's high and low nibbles, starting with the high one.
        return fourBit ? ((i % 2 == 0) ? (value >> 4) : (value & 0x0F)) : value;
    };
    std::int64_t x = 0, row = 0;
    while (row < h.height) {
        // Each code is two bytes; a count of 0 makes the value an escape: 0 ends a line, 1 ends
        // the picture, 2 is a move, and 3 or more starts a literal.
        const std::uint8_t count = in.u8();
        const std::uint8_t value = in.u8();
        if (count > 0) {
            for (std::int64_t i = 0; i < count; ++i)
                sink.put(x + i, row, palette[pixelOf(value, i)]);
            x += count;
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // A move shifts right by the first byte and forward in file rows by the second,
            // leaving the pixels it passes black.
            x += in.u8();
            row += in.u8();
        } else {
            // Literal pixels follow the code, two per byte for RLE4, so 5 pixels take 3 bytes.
            const std::size_t bytes = fourBit ? (value + 1) / 2 : value;
            const ByteView literal = in.bytes(bytes);
            for (std::int64_t i = 0; i < value; ++i)
                sink.put(x + i, row, palette[pixelOf(literal[fourBit ? i / 2 : i], i)]);
            x += value;
            // A literal is padded to an even number of bytes, so an odd byte count skips one more.
            in.skip(bytes % 2);
        }
    }
}

} // namespace

Bitmap DecodeBmp(ByteView data, std::uint64_t pixelLimit)
{
    ByteReader in(data, "BMP");
    const Header h = ReadHeader(in);
    // The size is checked before any memory is taken for pixels.
    CheckPictureSize(static_cast<std::uint64_t>(h.width), static_cast<std::uint64_t>(h.height), pixelLimit);
    const Palette palette = ReadPalette(in, h);
    const bool rle = h.compression == Rle8 || h.compression == Rle4;
    const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * h.bitsPerPixel + 31) / 32) * 4;
    // Checked before the picture's memory is taken. A run paints at most 255 pixels for its two
    // bytes; pixels that codes skip are undefined, so the runs must be able to cover the picture.
    if (h.pixelOffset > in.size())
        in.truncated();
    const std::uint64_t pixelBytes = in.size() - h.pixelOffset;
    // Uncompressed data must hold every padded row: a stride of 12 and a height of 2 need 24 bytes
    // after the pixel offset.
    if (!rle && stride * h.height > pixelBytes)
        in.truncated();
    // For example, 10 bytes of runs paint at most 10 * 255 / 2 = 1275 pixels, so a 40 x 40 picture
    // of 1600 pixels is refused.
    if (rle && pixelBytes * 255 / 2 < static_cast<std::uint64_t>(h.width) * h.height)
        in.fail(std::to_string(pixelBytes) + " bytes of run-length data cannot fill a picture of " + std::to_string(h.width) +
                " x " + std::to_string(h.height) + " pixels");
    Bitmap bitmap(static_cast<int>(h.width), static_cast<int>(h.height));
    PixelSink sink(bitmap, h.topDown);
    // Reading the palette moved the reader, so it returns to the pixel data here.
    in.seek(h.pixelOffset);
    if (rle) {
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), std::uint8_t{0}); // skipped pixels read black
        ReadRunLength(in, h, palette, sink);
    } else {
        // Uncompressed decoding writes every pixel of every row, so it needs no fill beforehand.
        ReadUncompressed(in, h, palette, sink);
    }
    return bitmap;
}

} // namespace kelmo::imaging
