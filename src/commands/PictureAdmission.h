#pragma once

#include "commands/PictureReport.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Which chosen files may become pictures of a project, before anything is made for them.
namespace kelmo {

class AlbumProject;
class Prompts;

// The chosen files that may join the project: not in it yet (letter case counts where the file
// system's does), named in valid text without line breaks, and not sharing their output names
// with another picture. The others are skipped; all but the known ones are listed in refused.
QStringList AdmitPictures(const AlbumProject &project, const QStringList &files, PictureReport &refused);

// The files a reader can open, each read only as far as its size; the others are listed with
// the reason. Each file read is a step of the progress bar.
QStringList ReadablePictures(const QStringList &files, std::uint64_t pixelLimit, Prompts &prompts, PictureReport &unreadable);

// The picture types the picture dialogs offer, "All" first.
const QStringList &PictureDialogFilters();

// Files in the images folder that count as pictures.
const QStringList &PictureMasks();

// A folder's pictures for a new project: its files matching PictureMasks, sorted by path with
// letter case ignored, hidden ones and folders left out. Those that cannot be pictures (a name
// that is not valid UTF-8, a device, a FIFO, a socket, links followed) are refused with the reason.
struct FolderPictures {
    QStringList pictures;
    PictureReport refused;
};
FolderPictures PicturesInFolder(const QString &folder);

}
