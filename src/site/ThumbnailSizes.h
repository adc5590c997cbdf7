#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// The workspace's measure of the album's thumbnails: each one's pixel size and the largest width
// and height among them, which size the thumbnail cells and the menu frame of the pages.
namespace kelmo {

class AlbumProject;

// imaging::PictureFileSize for a path held as text.
std::optional<QSize> PictureFileSize(const QString &path);
// A background image must be a picture a page can show; its content decides, not its name alone.
bool IsBackgroundPicture(const QString &path);

struct ThumbnailSizes {
    // One entry per picture, in album order; 0 × 0 for a thumbnail that cannot be read.
    std::vector<QSize> sizes;
    int maxWidth = 0;
    int maxHeight = 0;

    QSize sizeOf(int index) const;
    // Appends the next picture's size.
    void add(QSize size);
};

// Every thumbnail's size, as loading them into the workspace measures them.
ThumbnailSizes MeasureThumbnails(const AlbumProject &project);

}
