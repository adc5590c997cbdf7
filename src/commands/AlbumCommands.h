#pragma once

#include "imaging/JpegTransform.h"

#include <QStringList>

// The album commands of the main window and of kelmo-cli, one function each: the pictures, then
// the pages, then the automatic save, as the command asks for them. kelmo-cli saves once more
// after each, since a run without a window keeps nothing unsaved.
namespace kelmo {

class ProgramSession;
class ProjectLifecycle;

enum class SiteCommand { Stylesheet, Html, Pages, All };
// Whether "Create All" remakes only the thumbnails and web images that are out of date, or all.
enum class PictureRebuild { Changed, Everything };

// "Create CSS File", "Create HTML Files", "Create CSS and HTML Files" or "Create All [CSS, HTML and
// Thumbs]"; the last makes the thumbnails and web images first (each original decoded once) and
// ends with the automatic save. False when a picture or a page failed, or when nothing could be written.
bool RunSiteCommand(ProjectLifecycle &lifecycle, ProgramSession &session, SiteCommand command,
                    PictureRebuild pictures = PictureRebuild::Changed);

// What a picture command left; its failures were shown already.
struct PicturesDone {
    // False when the command could not start, or (a transform) the original was left as it was.
    bool done = false;
    QStringList failures;
    int added = 0;
};

// "Create Thumbnails": every thumbnail and EXIF text again, then the automatic save.
PicturesDone CreateThumbnails(ProjectLifecycle &lifecycle);
// "Resize Images": every web image again.
PicturesDone ResizeImages(ProjectLifecycle &lifecycle);
// Add Images: the files given that can join the project, then all pages; nothing when the project
// has no pictures yet.
PicturesDone AddImages(ProjectLifecycle &lifecycle, const QStringList &files);
// "Add Images ...": the picture dialog, then AddImages; nothing when the dialog is cancelled.
int AddImagesWithDialog(ProjectLifecycle &lifecycle, ProgramSession &session);
// A lossless rotation or flip of picture index's original, its files made again, then all pages.
PicturesDone TransformOriginal(ProjectLifecycle &lifecycle, int index, imaging::JpegTransform transform);

}
