#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reordering and removing a project's pictures as the workspace does it: sorting by name, date or
// size with a direction toggle per key, and deleting pictures together with the thumbnail and web
// image Kelmo made for them.
namespace kelmo {

class AlbumProject;

enum class SortKey { Name, Date, Size };

// An original's last-write time as the name labels show it: the program's date format (letters as
// in "yyyy-mm-dd", "nn" for minutes) followed by " hh:nn".
QString OriginalDateText(const QString &path, const QString &dateFormat);

// One key per picture: the file name, the original's date text, or its size in bytes (-1 when
// missing) padded on the left with "0" to the longest key's length.
QStringList SortKeys(const AlbumProject &project, SortKey key, const QString &dateFormat);

// Sorts the pictures by key (byte-wise, case-sensitive) in the direction the key's toggle gives,
// then flips the toggle and sets the sorted-by text. Every picture keeps its own data.
void SortPictures(AlbumProject &project, SortKey key, const QString &dateFormat);

// Removes the pictures at the given positions. Their thumbnails and web images go too, but only
// files that the folder's record says Kelmo wrote and that are unchanged since; originals and the
// project's other own files are never deleted. Returns how many files were deleted.
int DeletePictures(AlbumProject &project, QList<int> positions, const QString &dataFolder);

}
