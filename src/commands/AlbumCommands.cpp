/*
 * Implements the album commands as functions over a project lifecycle. Each takes the lifecycle's
 * image commands, runs the picture work, then writes pages through the lifecycle or WritePages,
 * saves automatically where the command calls for it, and reports the failures it gathered. The
 * results combine the picture failures with the outcome of page writing into one flag or one list
 * for the caller.
 */
#include "commands/AlbumCommands.h"

#include "commands/AlbumPages.h"
#include "commands/ImageCommands.h"
#include "commands/PictureAdmission.h"
#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "core/Prompts.h"
#include "site/CleanupGuard.h"

#include <optional>

namespace kelmo {

bool RunSiteCommand(ProjectLifecycle &lifecycle, ProgramSession &session, SiteCommand command, PictureRebuild pictures)
{
    AlbumProject &project = session.project();
    bool picturesOk = true;
    // One guard for the pictures and the pages: the album's files it protects stay the same.
    std::optional<CleanupGuard> guard;
    PageWriting writing;
    writing.pages = command == SiteCommand::Stylesheet ? PageWriting::Pages::Stylesheet
        : command == SiteCommand::Html                 ? PageWriting::Pages::Html
                                                       : PageWriting::Pages::All;
    ImageCommands images = lifecycle.imageCommands();
    // The pictures' list waits for the end, so that no message stops the command halfway.
    images.gatherFailures();
    if (command == SiteCommand::All) {
        writing.guard = &guard.emplace(project, session.folders().dataFolder);
        images.createAll(pictures == PictureRebuild::Everything ? ImageCommands::Rebuild::Everything
                                                                : ImageCommands::Rebuild::Changed,
                         ImageCommands::Failed::Kept, writing.guard);
        // The picture failures are read before the pages are written.
        picturesOk = images.failures().isEmpty();
        // Handing on the sizes from the picture run spares WritePages from measuring the
        // thumbnails again.
        writing.thumbnails = images.thumbnailSizes();
    }
    const SiteResult result = WritePages(session, writing);
    if (command == SiteCommand::All) {
        // The save comes after the pages, and a project still modified after it counts as a
        // failure of the command.
        lifecycle.autoSave();
        picturesOk = picturesOk && !project.state.isModified();
    }
    // The gathered failures are shown once, after the pages and the save.
    images.reportFailures();
    return result.ok && result.failedPhotoPages == 0 && result.failedCopies == 0 && picturesOk;
}

PicturesDone CreateThumbnails(ProjectLifecycle &lifecycle)
{
    ImageCommands images = lifecycle.imageCommands();
    const bool done = images.createThumbnails();
    // The save happens only when the thumbnail command ran through.
    if (done)
        lifecycle.autoSave();
    return {done, images.failures()};
}

PicturesDone ResizeImages(ProjectLifecycle &lifecycle)
{
    ImageCommands images = lifecycle.imageCommands();
    images.resizeImages();
    // This command always reports done; its failures come in the list.
    return {true, images.failures()};
}

PicturesDone AddImages(ProjectLifecycle &lifecycle, const QStringList &files)
{
    ImageCommands images = lifecycle.imageCommands();
    // A project without pictures takes no additions: the default result has done false and added
    // 0.
    if (images.pictureCount() == 0)
        return {};
    const int added = images.addImages(files);
    // The pages are rewritten even when no file was added.
    lifecycle.createAllPages();
    images.reportAdded(added);
    return {true, images.failures(), added};
}

int AddImagesWithDialog(ProjectLifecycle &lifecycle, ProgramSession &session)
{
    if (session.project().images.empty())
        return 0;
    FileRequest request;
    request.title = QStringLiteral("Add Images");
    request.filters = PictureDialogFilters();
    request.multiple = true;
    request.folder = RecallDialogFolder(session.folders().settingsFile, QStringLiteral("lPadje"));
    const FileChoice choice = ChooseFiles(session.prompts(), session.folders().settingsFile, request, {"lPadje", "fadd"});
    if (choice.files.isEmpty())
        return 0;
    return AddImages(lifecycle, choice.files).added;
}

PicturesDone TransformOriginal(ProjectLifecycle &lifecycle, int index, imaging::JpegTransform transform)
{
    ImageCommands images = lifecycle.imageCommands();
    if (index < 0 || index >= images.pictureCount())
        return {};
    // When the transform did not happen and listed no failure, nothing else is done. A listed
    // failure still leads to new pages and a report.
    if (!images.transformOriginal(index, transform) && images.failures().isEmpty())
        return {};
    lifecycle.createAllPages();
    images.reportFailures();
    // The command counts as done only when no failure was listed.
    return {images.failures().isEmpty(), images.failures()};
}

}
