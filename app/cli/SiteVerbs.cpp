#include "CliProject.h"
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/ProgramSession.h"
#include "site/SiteDriver.h"

using namespace kelmo;

namespace {

enum class SiteCommand { Stylesheet, Html, Pages, All };

// The project's thumbnails are measured from their files, as the window's workspace does, so both
// write the same pages.
int runSiteCommand(CliContext &context, SiteCommand command)
{
    CliAlbum album(context);
    // A project without pictures still gets its stylesheet.
    if (!album.open(context.args.value(0)) && !album.project.state.isOpen())
        return 1;
    bool picturesOk = true;
    if (command == SiteCommand::All) {
        ImageCommands images = album.lifecycle.imageCommands();
        images.autoSave = nullptr; // the run saves once, at its end
        images.createThumbnails();
        const QStringList thumbnailFailures = images.failures();
        images.resizeImages();
        picturesOk = thumbnailFailures.isEmpty() && images.failures().isEmpty();
    }
    const ThumbnailSizes thumbnails = MeasureThumbnails(album.project);
    const SiteRun run(album.project, thumbnails, context.session.settings(), context.session.folders().dataFolder,
                      context.prompts);
    const SiteResult result = command == SiteCommand::Stylesheet
                                  ? CreateStylesheet(run)
                                  : CreateAllPages(run, {.htmlOnly = command == SiteCommand::Html});
    if (command == SiteCommand::All) {
        album.lifecycle.autoSave();
        picturesOk = picturesOk && !album.project.state.isModified();
    }
    return result.ok && result.failedPhotoPages == 0 && result.failedCopies == 0 && picturesOk ? 0 : 1;
}

}

int VerbCreateCss(CliContext &context)
{
    return runSiteCommand(context, SiteCommand::Stylesheet);
}

int VerbCreateHtml(CliContext &context)
{
    return runSiteCommand(context, SiteCommand::Html);
}

int VerbCreatePages(CliContext &context)
{
    return runSiteCommand(context, SiteCommand::Pages);
}

int VerbCreateAll(CliContext &context)
{
    return runSiteCommand(context, SiteCommand::All);
}
