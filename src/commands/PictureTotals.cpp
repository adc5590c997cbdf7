/*
 * Sums the sizes on disk of the project's thumbnails and of the images folder's files named after
 * its pictures, and puts them with the picture count into a status line.
 */
#include "commands/PictureTotals.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace kelmo {

void PictureFileTotals::add(const AlbumProject &project, const ImageEntry &entry)
{
    // Clamped at zero, so a negative result from FileSizeOf adds nothing to the total.
    thumbnails += std::max<qint64>(0, FileSizeOf(entry.thumbnailPath));
    // The images folder's text is joined directly to the picture's file name.
    images += std::max<qint64>(0, FileSizeOf(project.style.text(keys::imagesFolder) + entry.fileName));
}

PictureFileTotals PictureFileTotals::of(const AlbumProject &project)
{
    PictureFileTotals totals;
    for (const ImageEntry &entry : project.images)
        totals.add(project, entry);
    return totals;
}

QString PictureTotalsLine(const AlbumProject &project, const PictureFileTotals &totals)
{
    return QStringLiteral("%1 thumbnails in project [total: %2] [original files total: %3]")
        .arg(project.images.size())
        .arg(FileSizeText(totals.thumbnails), FileSizeText(totals.images));
}

}
