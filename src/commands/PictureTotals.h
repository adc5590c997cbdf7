#pragma once

#include <QString>
#include <QtGlobal>

namespace kelmo {

class AlbumProject;
struct ImageEntry;

// Bytes of the project's thumbnail files and of the images folder's files of its pictures' names;
// missing files add nothing.
struct PictureFileTotals {
    qint64 thumbnails = 0;
    qint64 images = 0;

    void add(const AlbumProject &project, const ImageEntry &entry);
    static PictureFileTotals of(const AlbumProject &project);
};

// The status line with the project's picture count and these totals.
QString PictureTotalsLine(const AlbumProject &project, const PictureFileTotals &totals);

}
