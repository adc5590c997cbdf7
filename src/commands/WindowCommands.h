#pragma once

#include <QStringList>

// Commands of the main window that join a dialog or several picture and page steps; the window
// and kelmo-cli run the same steps through these.
namespace kelmo {

class ProgramSession;
class ProjectLifecycle;

// The picture types the picture dialogs offer, "All" first.
const QStringList &PictureDialogFilters();

enum class SiteCommand { Stylesheet, Html, Pages, All };
// Whether "Create All" remakes only the thumbnails and web images that are out of date, or all.
enum class PictureRebuild { Changed, Everything };

// "Create CSS File", "Create HTML Files", "Create CSS and HTML Files" or "Create All [CSS, HTML and
// Thumbs]"; the last makes the thumbnails and web images first (each original decoded once) and
// ends with the automatic save. False when a picture or a page failed, or when nothing could be written.
bool RunSiteCommand(ProjectLifecycle &lifecycle, ProgramSession &session, SiteCommand command,
                    PictureRebuild pictures = PictureRebuild::Changed);

// "Add Images ...": the picture dialog, then the pictures added; nothing when the project has no
// pictures yet or the dialog is cancelled. Returns the number added.
int AddImagesWithDialog(ProjectLifecycle &lifecycle, ProgramSession &session);

}
