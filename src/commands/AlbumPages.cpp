/*
 * Writes the session's project pages through one SiteRun: either the stylesheet alone or all pages
 * (HTML only when asked), using the thumbnail sizes handed in or measuring them, and passing on
 * the caller's cleanup guard.
 */
#include "commands/AlbumPages.h"

#include "core/ProgramSession.h"

namespace kelmo {

SiteResult WritePages(ProgramSession &session, const PageWriting &writing)
{
    AlbumProject &project = session.project();
    const ThumbnailSizes thumbnails = writing.thumbnails ? *writing.thumbnails : MeasureThumbnails(project);
    SiteRun run(project, thumbnails, session.settings(), session.folders().dataFolder, session.prompts());
    run.guard = writing.guard;
    if (writing.pages == PageWriting::Pages::Stylesheet)
        return CreateStylesheet(run);
    return CreateAllPages(run, {.busyLoading = project.loading, .htmlOnly = writing.pages == PageWriting::Pages::Html});
}

}
