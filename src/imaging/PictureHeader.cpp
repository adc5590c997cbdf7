/*
 * Finds a picture file's pixel size from its first bytes where the format is recognised, and falls
 * back to a full decode otherwise. PictureFileSize reads up to 4096 bytes, matches the signature
 * and hands this head to a parser for that format. JPEG alone goes back to the open stream and
 * walks its segments with readAt. Every parser ends in sizeIfPositive, so zero, negative or
 * oversized extents give nothing.
 */
#include "PictureHeader.h"

#include "ByteReader.h"
#include "FileIO.h"
#include "ImagingContext.h"
#include "PictureIO.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>

namespace kelmo::imaging {

namespace {

constexpr std::size_t kHeadSize = 4096;

std::optional<Size> sizeIfPositive(std::int64_t width, std::int64_t height)
{
    // Keeps each side within Size's int fields, since several formats store sides as 32-bit
    // unsigned values.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0 || width > most || height > most)
        return std::nullopt;
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

bool startsWith(ByteView bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

std::uint32_t u32be(ByteReader &reader)
{
    const std::uint32_t high = reader.u16be();
    return (high << 16) | reader.u16be();
}

// Up to count bytes from offset; fewer at the end of the file, none when it cannot be read there.
std::size_t readAt(std::ifstream &file, std::uint64_t offset, std::uint8_t *into, std::size_t count)
{
    // An earlier read that hit the end of file leaves the stream failed, and without the clear
    // this seek would fail too.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file)
        return 0;
    file.read(reinterpret_cast<char *>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(file.gcount());
}

// Walks the marker segments up to the first frame header; the EXIF block in front of it can be
// tens of kilobytes, so segments are skipped by seeking, not read.
std::optional<Size> jpegSize(std::ifstream &file)
{
    // Starts just past the two-byte start-of-image marker.
    std::uint64_t at = 2;
    for (;;) {
        std::array<std::uint8_t, 4> marker{};
        const std::size_t got = readAt(file, at, marker.data(), marker.size());
        if (got < 2 || marker[0] != 0xFF)
            return std::nullopt;
        const std::uint8_t code = marker[1];
        // A fill byte before a marker: step one byte and look again.
        if (code == 0xFF) {
            ++at;
            continue;
        }
        // These markers carry no length field, so the walk steps over just their two bytes.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            at += 2;
            continue;
        }
        // End of image or start of scan before any frame header means no size can be found.
        if (got < 4 || code == 0xD9 || code == 0xDA)
            return std::nullopt;
        ByteReader segment(ByteView(marker).subspan(2), "JPEG");
        const std::uint16_t length = segment.u16be();
        // Frame header markers lie in this range, leaving out the three codes in it that are not
        // frame headers.
        const bool frameHeader = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frameHeader) {
            std::array<std::uint8_t, 5> frame{};
            // After marker and length come precision, height and width, with height first.
            if (readAt(file, at + 4, frame.data(), frame.size()) < frame.size())
                return std::nullopt;
            ByteReader fields(frame, "JPEG");
            fields.skip(1);
            const std::uint16_t height = fields.u16be();
            return sizeIfPositive(fields.u16be(), height);
        }
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes: a segment at 2 with length 16 puts the next marker
        // at 20. A length under 2 would not move forward, which is why it is refused above.
        at += 2 + length;
    }
}

std::optional<Size> codestreamSize(ByteView head, std::size_t at)
{
    // SIZ follows SOC: marker, length, capabilities, then the grid's extent and offset.
    if (head.size() < at + 26)
        return std::nullopt;
    ByteReader siz(head, "JPEG 2000");
    siz.seek(at);
    if (u32be(siz) != 0xFF4FFF51u)
        return std::nullopt;
    // Skips the SIZ length and capabilities fields.
    siz.skip(4);
    const std::int64_t right = u32be(siz), bottom = u32be(siz), left = u32be(siz), top = u32be(siz);
    // Grid extent minus image offset: a grid 1000 wide whose image starts at 200 gives a width of
    // 800.
    return sizeIfPositive(right - left, bottom - top);
}

std::optional<Size> jp2Size(ByteView head)
{
    std::size_t at = 0;
    std::size_t end = head.size();
    ByteReader boxes(head, "JPEG 2000");
    while (at + 8 <= end) {
        boxes.seek(at);
        std::size_t length = u32be(boxes);
        const ByteView type = boxes.bytes(4);
        // A zero length stands for a box that runs to the end of the enclosing range.
        if (length == 0)
            length = end - at;
        if (length < 8)
            return std::nullopt;
        if (startsWith(type, "jp2h")) {
            // jp2h is a container: the walk narrows to its range and steps into its first child
            // box.
            end = std::min(end, at + length);
            at += 8;
            continue;
        }
        // ihdr stores height before width.
        if (startsWith(type, "ihdr") && at + 16 <= end) {
            const std::int64_t height = u32be(boxes);
            return sizeIfPositive(u32be(boxes), height);
        }
        if (startsWith(type, "jp2c"))
            return codestreamSize(head, at + 8);
        at += length;
    }
    return std::nullopt;
}

std::optional<Size> bmpSize(ByteView head)
{
    ByteReader info(head, "BMP");
    info.seek(14);
    // A 12-byte info header stores 16-bit sides. Larger headers hold signed 32-bit sides, where a
    // negative height marks top-down rows and only its magnitude counts.
    if (info.u32le() == 12) {
        const std::uint16_t width = info.u16le();
        return sizeIfPositive(width, info.u16le());
    }
    const std::int32_t width = info.i32le();
    const std::int32_t height = info.i32le();
    return sizeIfPositive(width, height < 0 ? -std::int64_t(height) : height);
}

std::optional<Size> decodedSize(const std::filesystem::path &path)
{
    try {
        // A fresh context serves this one decode; any exception from it gives nothing.
        ImagingContext context;
        const DecodedPicture picture = LoadPicture(context, path);
        return sizeIfPositive(picture.original.width, picture.original.height);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<Size> PictureFileSize(const std::filesystem::path &path)
{
    if (!NotRegularFileReason(path).empty())
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::array<std::uint8_t, kHeadSize> buffer{};
    const ByteView head(buffer.data(), readAt(file, 0, buffer.data(), buffer.size()));
    try {
        // JPEG ignores the head and reads the file itself, because its EXIF block may run past the
        // 4096 bytes.
        if (startsWith(head, "\xFF\xD8"))
            return jpegSize(file);
        // A signature whose head is too short for the size fields falls through every check to the
        // decode fallback at the end.
        if (startsWith(head, "\x89PNG\r\n\x1A\n") && head.size() >= 24) {
            ByteReader ihdr(head, "PNG");
            ihdr.seek(16);
            const std::int64_t width = u32be(ihdr);
            return sizeIfPositive(width, u32be(ihdr));
        }
        if ((startsWith(head, "GIF87a") || startsWith(head, "GIF89a")) && head.size() >= 10) {
            ByteReader screen(head, "GIF");
            screen.seek(6);
            const std::uint16_t width = screen.u16le();
            return sizeIfPositive(width, screen.u16le());
        }
        if (startsWith(head, "BM") && head.size() >= 26)
            return bmpSize(head);
        // The explicit length of 8 keeps the leading zero bytes in the prefix; a bare literal
        // would end at the first of them.
        if ((head.size() >= 12 && std::memcmp(head.data() + 4, "jP  \r\n\x87\n", 8) == 0) ||
            startsWith(head, std::string_view("\x00\x00\x00\x0CjP  ", 8)))
            return jp2Size(head);
        if (startsWith(head, "\xFF\x4F\xFF\x51"))
            return codestreamSize(head, 0);
    } catch (const ImageError &) {
        // A recognised but malformed header gives nothing rather than falling back to a full
        // decode.
        return std::nullopt;
    }
    // Closed before the decode fallback opens the file again.
    file.close();
    return decodedSize(path);
}

} // namespace kelmo::imaging
