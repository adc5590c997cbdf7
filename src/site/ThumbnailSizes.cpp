/*
 * Measures each album thumbnail's pixel size, preferring the size kept in the thumbnail folder's
 * written-files record and opening the picture only when the record has no usable size. One record
 * is loaded per folder and reused for every thumbnail in that folder. Sizes are appended in album
 * order through add, which also keeps the running largest width and height.
 */
#include "site/ThumbnailSizes.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "imaging/PictureHeader.h"
#include "site/CleanupGuard.h"

#include <QFileInfo>

#include <algorithm>
#include <map>

namespace kelmo {

std::optional<QSize> PictureFileSize(const QString &path)
{
    const std::optional<imaging::Size> size = imaging::PictureFileSize(FsPath(path));
    if (!size)
        return std::nullopt;
    return QSize(size->width, size->height);
}

bool IsBackgroundPicture(const QString &path)
{
    // Both tests must pass: a known picture extension, compared lower-cased, and a header the size
    // reader can parse.
    return PictureExtensions().contains(QFileInfo(path).suffix().toLower()) && PictureFileSize(path).has_value();
}

void ThumbnailSizes::add(QSize size)
{
    sizes.push_back(size);
    // The maxima start at 0, so an unreadable 0 × 0 entry never lowers them.
    maxWidth = std::max(maxWidth, size.width());
    maxHeight = std::max(maxHeight, size.height());
}

QSize ThumbnailSizes::sizeOf(int index) const
{
    // Any index out of range, negative ones included, gives 0 × 0 instead of failing.
    return index >= 0 && std::size_t(index) < sizes.size() ? sizes[std::size_t(index)] : QSize(0, 0);
}

ThumbnailSizes MeasureThumbnails(const AlbumProject &project)
{
    ThumbnailSizes measured;
    measured.sizes.reserve(project.images.size());
    // A thumbnail Kelmo wrote and that is unchanged since has its size in the folder's record,
    // which spares a rerun opening every thumbnail.
    std::map<QString, WrittenFiles> records;
    for (const ImageEntry &image : project.images) {
        const QString folder = FolderOf(image.thumbnailPath);
        auto record = records.find(folder);
        if (record == records.end())
            record = records.emplace(folder, WrittenFiles(folder)).first;
        const MadeFrom made = record->second.madeFrom(FileNameOf(image.thumbnailPath), WrittenKind::Thumbnail);
        // A record with a zero width or height counts as unknown, so the file itself is read; a
        // record of 0 × 120, for example, falls back to the picture's own header.
        measured.add(made.known() && made.width > 0 && made.height > 0
                         ? QSize(made.width, made.height)
                         : PictureFileSize(image.thumbnailPath).value_or(QSize(0, 0)));
    }
    return measured;
}

}
