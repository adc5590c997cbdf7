/*
 * Supplies the picture dialog filters and two window commands built on the lifecycle and the
 * session. RunSiteCommand, for "All", first makes the pictures under a cleanup guard and reuses
 * the thumbnail sizes this yields. It then writes the stylesheet or the pages through one SiteRun
 * and ends with the lifecycle's automatic save, whose outcome counts toward its result.
 * AddImagesWithDialog recalls the dialog folder, asks for files and hands them to the image
 * commands.
 */
#include "commands/WindowCommands.h"

#include "commands/ImageCommands.h"
#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "core/Prompts.h"
#include "site/CleanupGuard.h"
#include "site/SiteDriver.h"

#include <optional>

namespace kelmo {

const QStringList &PictureDialogFilters()
{
    // A function-local static, built on the first call and shared by every caller, so the returned
    // reference stays valid for the whole run.
    static const QStringList filters = {
        QStringLiteral("All (*.jpg *.jpeg *.jpe *.jp2 *.jpc *.bmp *.png *.pnm *.ppm *.pgm *.pcx *.tif *.tiff)"),
        QStringLiteral("All JPEG (*.jpg *.jpeg *.jpe)"),
        QStringLiteral("JPEG 2000 (*.jp2 *.jpc)"),
        QStringLiteral("Bitmap (*.bmp)"),
        QStringLiteral("PNG (*.png)"),
        QStringLiteral("Portable Bitmap (*.pnm *.pgm *.ppm)"),
        QStringLiteral("PCX (*.pcx)"),
        QStringLiteral("TIF (*.tif *.tiff)"),
    };
    return filters;
}

bool RunSiteCommand(ProjectLifecycle &lifecycle, ProgramSession &session, SiteCommand command, PictureRebuild pictures)
{
    AlbumProject &project = session.project();
    bool picturesOk = true;
    // One guard for the pictures and the pages: the album's files it protects stay the same.
    std::optional<CleanupGuard> guard;
    // Set only for "All", from the sizes found while the pictures were made, so the pages need not
    // measure them again.
    std::optional<ThumbnailSizes> known;
    if (command == SiteCommand::All) {
        guard.emplace(project, session.folders().dataFolder);
        ImageCommands images = lifecycle.imageCommands();
        images.autoSave = nullptr; // the run saves once, at its end
        // The caller's PictureRebuild maps one to one onto the image commands' Rebuild, and the
        // same guard is passed in so the pages below share it.
        images.createAll(pictures == PictureRebuild::Everything ? ImageCommands::Rebuild::Everything
                                                                : ImageCommands::Rebuild::Changed,
                         ImageCommands::Failed::Kept, &*guard);
        picturesOk = images.failures().isEmpty();
        known = images.thumbnailSizes();
    }
    // For the other three commands the sizes are measured from the project as it stands.
    const ThumbnailSizes thumbnails = known ? *known : MeasureThumbnails(project);
    SiteRun run(project, thumbnails, session.settings(), session.folders().dataFolder, session.prompts());
    run.guard = guard ? &*guard : nullptr;
    // Only Stylesheet skips CreateAllPages; Html, Pages and All all go through it, and only Html
    // sets htmlOnly.
    const SiteResult result = command == SiteCommand::Stylesheet
        ? CreateStylesheet(run)
        : CreateAllPages(run, {.busyLoading = project.loading, .htmlOnly = command == SiteCommand::Html});
    if (command == SiteCommand::All) {
        lifecycle.autoSave();
        // A project still modified after the automatic save, for example one it did not write,
        // also makes "All" report failure.
        picturesOk = picturesOk && !project.state.isModified();
    }
    return result.ok && result.failedPhotoPages == 0 && result.failedCopies == 0 && picturesOk;
}

int AddImagesWithDialog(ProjectLifecycle &lifecycle, ProgramSession &session)
{
    // Without pictures no dialog is shown and nothing is added.
    if (session.project().images.empty())
        return 0;
    FileRequest request;
    request.title = QStringLiteral("Add Images");
    request.filters = PictureDialogFilters();
    request.multiple = true;
    request.folder = RecallDialogFolder(session.folders().settingsFile, QStringLiteral("lPadje"));
    // The same "lPadje" key that recalled the starting folder is handed to ChooseFiles, together
    // with "fadd".
    const FileChoice choice = ChooseFiles(session.prompts(), session.folders().settingsFile, request, {"lPadje", "fadd"});
    if (choice.files.isEmpty())
        return 0;
    // The count is whatever addImages reports for the chosen files.
    return lifecycle.imageCommands().addImages(choice.files);
}

}
