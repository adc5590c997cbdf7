#include "site/ThumbnailSizes.h"

#include "core/AlbumProject.h"
#include "imaging/PictureIO.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>

namespace kelmo {

namespace {

std::uint32_t bigEndian(const QByteArray &bytes, qsizetype at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

std::uint32_t littleEndian(const QByteArray &bytes, qsizetype at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

std::optional<QSize> sizeIfPositive(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;
    return QSize(int(width), int(height));
}

// Walks the marker segments up to the first frame header; the EXIF block in front of it can be
// tens of kilobytes, so segments are skipped by seeking, not read.
std::optional<QSize> jpegSize(QFile &file)
{
    qint64 at = 2;
    for (;;) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray marker = file.read(4);
        if (marker.size() < 2 || std::uint8_t(marker[0]) != 0xFF)
            return std::nullopt;
        const std::uint8_t code = std::uint8_t(marker[1]);
        if (code == 0xFF) {
            ++at;
            continue;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker.size() < 4 || code == 0xD9 || code == 0xDA)
            return std::nullopt;
        const qint64 length = bigEndian(marker, 2, 2);
        const bool frameHeader = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frameHeader) {
            const QByteArray frame = file.read(5);
            if (frame.size() < 5)
                return std::nullopt;
            return sizeIfPositive(bigEndian(frame, 3, 2), bigEndian(frame, 1, 2));
        }
        if (length < 2)
            return std::nullopt;
        at += 2 + length;
    }
}

std::optional<QSize> codestreamSize(const QByteArray &head, qsizetype at)
{
    // SIZ follows SOC: marker, length, capabilities, then the grid's extent and offset.
    if (head.size() < at + 26 || bigEndian(head, at, 4) != 0xFF4FFF51u)
        return std::nullopt;
    const std::int64_t width = std::int64_t(bigEndian(head, at + 8, 4)) - bigEndian(head, at + 16, 4);
    const std::int64_t height = std::int64_t(bigEndian(head, at + 12, 4)) - bigEndian(head, at + 20, 4);
    return sizeIfPositive(width, height);
}

std::optional<QSize> jp2Size(const QByteArray &head)
{
    qsizetype at = 0;
    qsizetype end = head.size();
    while (at + 8 <= end) {
        qsizetype length = bigEndian(head, at, 4);
        const QByteArray type = head.mid(at + 4, 4);
        if (length == 0)
            length = end - at;
        if (length < 8)
            return std::nullopt;
        if (type == "jp2h") {
            end = std::min(end, at + length);
            at += 8;
            continue;
        }
        if (type == "ihdr" && at + 16 <= end)
            return sizeIfPositive(bigEndian(head, at + 12, 4), bigEndian(head, at + 8, 4));
        if (type == "jp2c")
            return codestreamSize(head, at + 8);
        at += length;
    }
    return std::nullopt;
}

std::optional<QSize> decodedSize(const QString &path)
{
    try {
        imaging::ImagingContext context;
        const imaging::DecodedPicture picture =
            imaging::LoadPicture(context, std::filesystem::path(QFile::encodeName(path).toStdString()));
        return sizeIfPositive(picture.original.width, picture.original.height);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

}

std::optional<QSize> PictureFileSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(4096);
    if (head.startsWith("\xFF\xD8"))
        return jpegSize(file);
    if (head.startsWith("\x89PNG\r\n\x1A\n") && head.size() >= 24)
        return sizeIfPositive(bigEndian(head, 16, 4), bigEndian(head, 20, 4));
    if ((head.startsWith("GIF87a") || head.startsWith("GIF89a")) && head.size() >= 10)
        return sizeIfPositive(littleEndian(head, 6, 2), littleEndian(head, 8, 2));
    if (head.startsWith("BM") && head.size() >= 26) {
        if (littleEndian(head, 14, 4) == 12)
            return sizeIfPositive(littleEndian(head, 18, 2), littleEndian(head, 20, 2));
        const std::int32_t height = std::int32_t(littleEndian(head, 22, 4));
        return sizeIfPositive(std::int32_t(littleEndian(head, 18, 4)), height < 0 ? -std::int64_t(height) : height);
    }
    if (head.mid(4, 8) == "jP  \r\n\x87\n" || head.startsWith(QByteArray("\x00\x00\x00\x0CjP  ", 8)))
        return jp2Size(head);
    if (head.startsWith("\xFF\x4F\xFF\x51"))
        return codestreamSize(head, 0);
    file.close();
    return decodedSize(path);
}

QSize ThumbnailSizes::sizeOf(int index) const
{
    return index >= 0 && std::size_t(index) < sizes.size() ? sizes[std::size_t(index)] : QSize(0, 0);
}

ThumbnailSizes MeasureThumbnails(const AlbumProject &project)
{
    ThumbnailSizes measured;
    measured.sizes.reserve(project.images.size());
    for (const ImageEntry &image : project.images) {
        const QSize size = PictureFileSize(image.thumbnailPath).value_or(QSize(0, 0));
        measured.sizes.push_back(size);
        measured.maxWidth = std::max(measured.maxWidth, size.width());
        measured.maxHeight = std::max(measured.maxHeight, size.height());
    }
    return measured;
}

}
