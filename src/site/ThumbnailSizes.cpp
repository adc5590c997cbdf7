#include "site/ThumbnailSizes.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "imaging/PictureHeader.h"

#include <algorithm>

namespace kelmo {

std::optional<QSize> PictureFileSize(const QString &path)
{
    const std::optional<imaging::Size> size = imaging::PictureFileSize(FsPath(path));
    if (!size)
        return std::nullopt;
    return QSize(size->width, size->height);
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
