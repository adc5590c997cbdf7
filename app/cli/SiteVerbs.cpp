#include "CliProject.h"
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/AlbumProject.h"
#include "core/ProgramSession.h"
#include "site/NavigationButtons.h"
#include "site/SiteDriver.h"

using namespace kelmo;

namespace {

enum class SiteCommand { Stylesheet, Html, Pages };

// The project's thumbnails are measured from their files, as the window's workspace does, so both
// write the same pages.
int runSiteCommand(CliContext &context, SiteCommand command)
{
    const QString dataFolder = context.session.folders().dataFolder;
    // Before the project is read: the button set list is counted from the data folder.
    InstallShippedData(dataFolder);
    AlbumProject project;
    if (!OpenProject(context, context.args.value(0), project) && !project.state.isOpen())
        return 1;
    const ThumbnailSizes thumbnails = MeasureThumbnails(project);
    const SiteRun run(project, thumbnails, context.session.settings(), dataFolder, context.prompts);
    const SiteResult result = command == SiteCommand::Stylesheet
                                  ? CreateStylesheet(run)
                                  : CreateAllPages(run, {.htmlOnly = command == SiteCommand::Html});
    return result.ok && result.failedPhotoPages == 0 ? 0 : 1;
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
