#pragma once

#include "core/FileResult.h"

#include <QString>

#include <vector>

// The album's downloads: a copy of each picture's original in a folder of the images folder, for
// the photo page's link, and the album's web images in one zip in the album folder, for the index
// pages' link. Pages link only the files whose folder's record says Kelmo wrote them.
namespace kelmo {

class AlbumProject;
class CleanupGuard;

inline constexpr const char *kDownloadCopiesFolder = "originals";
inline constexpr const char *kAlbumZipName = "album.zip";

// The images folder's folder of original copies, ending in a separator.
QString DownloadCopiesFolder(const AlbumProject &project);

// "830 KB", "4.2 MB", "23 MB": decimal units, one decimal below ten, the same on every machine.
QString DownloadSizeText(qint64 bytes);

// The sizes of the downloads Kelmo wrote and that are still as written; -1 where there is none.
class MadeDownloads {
public:
    explicit MadeDownloads(const AlbumProject &project);
    qint64 originalCopy(int picture) const { return m_copies[std::size_t(picture)]; }
    qint64 albumZip() const { return m_zip; }

private:
    std::vector<qint64> m_copies;
    qint64 m_zip = -1;
};

// With the album zip on, writes the zip of the album's web images (stored as they are: they are
// compressed already) unless the one Kelmo wrote holds them as they are now; with it off, removes
// the one Kelmo wrote. A file there that Kelmo did not write is never replaced.
FileResult UpdateAlbumZip(const AlbumProject &project, const CleanupGuard &guard);

}
