#pragma once

#include "site/ThumbnailSizes.h"

#include <QString>
#include <QStringList>

// The generation commands: the stylesheet alone, and "Create all pages", which clears the previous
// run's files from the album folder, copies the button and background images in, and writes the
// stylesheet and every page of the album. Questions and errors go through Prompts.
namespace kelmo {

class AlbumProject;
class CleanupGuard;
class Prompts;
struct ProgramSettings;

// What a generation run needs beyond the project.
struct SiteRun {
    SiteRun(AlbumProject &project, const ThumbnailSizes &thumbnails, ProgramSettings &settings, const QString &dataFolder,
            Prompts &prompts)
        : project(project)
        , thumbnails(thumbnails)
        , settings(settings)
        , dataFolder(dataFolder)
        , prompts(prompts)
    {
    }

    AlbumProject &project;
    const ThumbnailSizes &thumbnails;
    // deCharSet is normalised in place.
    ProgramSettings &settings;
    QString dataFolder;
    Prompts &prompts;
    // The own first page's name as the window's field holds it; empty for the name in "ohtmlf".
    QString ownPageName;
    // The guard of a command that made the pictures just before; without one the run makes its own.
    const CleanupGuard *guard = nullptr;
};

struct SiteResult {
    bool ok = false;
    // Index pages counted (framed albums: 0).
    int pageCount = 0;
    QStringList stylesheet;
    // The last page written, for the window's HTML view.
    QStringList lastPage;
    int failedPhotoPages = 0;
    // Button and background images that could not be copied (listed in one warning), and viewer
    // files that could not be written (listed in another).
    int failedCopies = 0;
};

// "Create CSS File".
SiteResult CreateStylesheet(const SiteRun &run);

struct PagesOptions {
    // Set while a project or theme is being loaded: the run does nothing.
    bool busyLoading = false;
    // "Create HTML Files": everything but the stylesheet.
    bool htmlOnly = false;
};

// "Create CSS and HTML Files"; with htmlOnly, "Create HTML Files".
SiteResult CreateAllPages(const SiteRun &run, const PagesOptions &options = {});

}
