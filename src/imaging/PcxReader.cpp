/*
 * Decodes 8-bit PCX pictures into an RGB bitmap, either one plane with a palette or three or four
 * colour planes. DecodePcx reads the 128-byte header and takes the palette from the file's tail,
 * or builds a grey ramp when there is none. It then bounds the height by the bytes present, and
 * Unpack expands the run-length body into one flat buffer that the row loop turns into pixels.
 */
#include "ByteReader.h"

#include <algorithm>
#include <array>

namespace kelmo::imaging {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769; // marker byte 12, then 256 RGB entries

// Decodes the run-length stream into planes × bytesPerLine bytes per row; a run may cross rows.
std::vector<std::uint8_t> Unpack(ByteReader &in, std::size_t end, std::size_t total, bool compressed)
{
    std::vector<std::uint8_t> out;
    out.reserve(total);
    // Output grows to exactly total: a run longer than what is left is cut to fit. Reading stops
    // at end, so a trailing palette is never taken as pixel data.
    while (out.size() < total) {
        if (in.position() >= end)
            in.truncated();
        const std::uint8_t byte = in.u8();
        // With both top bits set the byte is a run: its low six bits give the count and the next
        // byte the value, so 0xC5 then 7 gives five bytes of 7. A run byte with a zero count adds
        // nothing.
        if (compressed && (byte & 0xC0) == 0xC0) {
            if (in.position() >= end)
                in.truncated();
            const std::uint8_t value = in.u8();
            const std::size_t count = std::min<std::size_t>(byte & 0x3F, total - out.size());
            out.insert(out.end(), count, value);
        } else {
            out.push_back(byte);
        }
    }
    return out;
}

} // namespace

Bitmap DecodePcx(ByteView data, std::uint64_t pixelLimit)
{
    ByteReader in(data, "PCX");
    if (data.size() < kHeaderSize || data[0] != 0x0A)
        throw ImageError("not a PCX file");
    in.seek(2);
    const std::uint8_t encoding = in.u8();
    const std::uint8_t bitsPerPixel = in.u8();
    const std::int64_t xMin = in.u16le(), yMin = in.u16le(), xMax = in.u16le(), yMax = in.u16le();
    in.seek(65);
    const std::uint8_t planes = in.u8();
    const std::size_t bytesPerLine = in.u16le();
    if (xMax < xMin || yMax < yMin)
        in.fail("picture has no pixels");
    // Bounds are inclusive, so xMin 0 and xMax 639 give 640 columns.
    const std::int64_t width = xMax - xMin + 1, height = yMax - yMin + 1;
    const bool paletted = bitsPerPixel == 8 && planes == 1;
    const bool trueColour = bitsPerPixel == 8 && (planes == 3 || planes == 4);
    if (!paletted && !trueColour)
        in.fail("unsupported kind: " + std::to_string(bitsPerPixel) + " bits in " + std::to_string(planes) + " planes");
    if (encoding > 1)
        in.fail("unknown encoding " + std::to_string(encoding));
    CheckPictureSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), pixelLimit);
    if (bytesPerLine < static_cast<std::size_t>(width))
        in.fail("rows are shorter than the picture width");

    // Without the trailing palette an 8-bit picture is taken as grey.
    std::size_t dataEnd = data.size();
    std::array<std::uint8_t, 768> palette{};
    if (paletted) {
        // The palette counts only when the marker byte opens the last 769 bytes and a full header
        // still fits in front of it.
        const bool hasPalette = data.size() >= kHeaderSize + kPaletteSize && data[data.size() - kPaletteSize] == 12;
        if (hasPalette) {
            dataEnd -= kPaletteSize;
            std::copy(data.end() - 768, data.end(), palette.begin());
        } else {
            for (int i = 0; i < 256; ++i)
                palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<std::uint8_t>(i);
        }
    }

    in.seek(kHeaderSize);
    const std::size_t lineBytes = bytesPerLine * planes;
    // Each two-byte run yields at most 63 bytes, which bounds the rows the body can fill. For
    // example, 10 body bytes and 100-byte lines allow at most 11 × 64 / 100 + 1 = 8 rows.
    // lineBytes is never zero, since bytesPerLine is at least the width.
    if (static_cast<std::uint64_t>(height) > (dataEnd - kHeaderSize + 1) * 64 / lineBytes + 1)
        in.truncated(); // cannot hold enough runs; checked before reserving memory
    const std::vector<std::uint8_t> packed = Unpack(in, dataEnd, lineBytes * static_cast<std::size_t>(height), encoding == 1);

    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t *line = packed.data() + static_cast<std::size_t>(y) * lineBytes;
        std::uint8_t *out = bitmap.row(y);
        for (int x = 0; x < bitmap.width; ++x, out += 3) {
            if (paletted) {
                const std::uint8_t *colour = &palette[line[x] * 3];
                out[0] = colour[0], out[1] = colour[1], out[2] = colour[2];
            } else {
                // Planes lie one after another within each line, bytesPerLine apart; the fourth
                // plane is unpacked but not used.
                out[0] = line[x], out[1] = line[bytesPerLine + x], out[2] = line[2 * bytesPerLine + x];
            }
        }
    }
    return bitmap;
}

} // namespace kelmo::imaging
