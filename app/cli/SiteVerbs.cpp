/*
 * Maps the four site-writing verbs onto one helper. The helper opens the project named by the
 * first argument and passes its lifecycle, the session, a site command and a picture rebuild
 * choice to RunSiteCommand, and that call's boolean result becomes exit code 0 or 1.
 */
#include "CliProject.h"
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "commands/AlbumCommands.h"
#include "core/ProgramSession.h"

using namespace kelmo;

namespace {

int runSiteCommand(CliContext &context, SiteCommand command, PictureRebuild pictures = PictureRebuild::Changed)
{
    CliAlbum album(context);
    // A project without pictures still gets its stylesheet.
    if (!album.open(context.args.value(0)) && !album.project.state.isOpen())
        return 1;
    return RunSiteCommand(album.lifecycle, context.session, command, pictures) ? 0 : 1;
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
    // Only create-all reads --full; without it, pictures are rebuilt as PictureRebuild::Changed,
    // the helper's default.
    return runSiteCommand(context, SiteCommand::All,
                          context.options.contains(QStringLiteral("full")) ? PictureRebuild::Everything
                                                                           : PictureRebuild::Changed);
}
