/*
 * Implements the verbs that create, update, theme and move projects through ProjectLifecycle. Most
 * of them open the project named by the first argument with CliAlbum, do one lifecycle action and
 * map its success to exit 0 or 1. The new verb instead gathers the wizard's choices from the
 * options, the wizard defaults file and the session settings, and hands them to finishWizard.
 * Where the verb already implies an answer, the questions the lifecycle would ask are answered
 * beforehand through the prompts.
 */
#include "CliProject.h"
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "commands/PictureAdmission.h"
#include "commands/ProjectLifecycle.h"
#include "commands/WizardSetup.h"
#include "core/ProgramSession.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace kelmo;

namespace {

int exitCode(bool ok)
{
    return ok ? 0 : 1;
}

// A folder argument made absolute against the working folder, which the message says; empty
// (after a message) when none was given.
QString absoluteFolder(CliContext &context, const QString &option, const QString &given)
{
    // A folder given as spaces only counts as none.
    if (given.trimmed().isEmpty()) {
        context.prompts.error(QStringLiteral("No folder was given for --") + option);
        return {};
    }
    const QString absolute = QFileInfo(given).absoluteFilePath();
    // Only a relative path gets the message; for example, "--album out" run in /tmp/work is
    // reported as taken as /tmp/work/out.
    if (QDir::isRelativePath(given))
        context.prompts.message(MessageKind::Information, QStringLiteral("--%1 %2 is taken as %3").arg(option, given, absolute),
                                Buttons::Ok);
    return absolute;
}

}

int VerbSaveTheme(CliContext &context)
{
    CliAlbum run(context);
    if (!run.open(context.args[0]))
        return 1;
    // This is set before saveTheme, which is passed only the style.
    run.lifecycle.themes().setChooserText(context.args[1]);
    return exitCode(run.lifecycle.themes().saveTheme(run.project.style));
}

int VerbApplyTheme(CliContext &context)
{
    CliAlbum run(context);
    const std::optional<QString> theme = InstalledThemeName(context, context.args[1]);
    // The theme name is resolved before the project is opened, so an unknown theme fails without
    // locking the file; the order of the conditions also skips the save when choosing the theme
    // fails.
    if (!theme || !run.open(context.args[0]) || !run.lifecycle.chooseTheme(*theme))
        return 1;
    return exitCode(run.lifecycle.save());
}

int VerbSetImagePath(CliContext &context)
{
    CliAlbum run(context);
    // Every question the path change asks is answered yes beforehand; no project is opened first,
    // and both paths are made absolute.
    context.prompts.setQuestionAnswer(Answer::Yes);
    return exitCode(run.lifecycle.setNewPathForOriginalImages(QFileInfo(context.args[0]).absoluteFilePath(),
                                                              QFileInfo(context.args[1]).absoluteFilePath()));
}

int VerbUpdate(CliContext &context)
{
    CliAlbum run(context);
    if (!run.open(context.args[0]))
        return 1;
    // An update that succeeds but leaves unsaved changes still exits 1.
    return exitCode(run.lifecycle.updateCurrentProject() && !run.project.state.isModified());
}

int VerbNew(CliContext &context)
{
    const QHash<QString, QString> &values = context.options;
    const ProgramSession &session = context.session;
    const WizardDefaults defaults = WizardDefaults::read(session.folders().wizardDefaultsFile);

    const QString photos = absoluteFolder(context, QStringLiteral("photos"), values.value(QStringLiteral("photos")));
    const QString album = absoluteFolder(context, QStringLiteral("album"), values.value(QStringLiteral("album")));
    // Both folders are read before this check, so each missing folder gets its own message.
    if (photos.isEmpty() || album.isEmpty())
        return 1;

    WizardChoices choices;
    choices.projectName = values.value(QStringLiteral("project"));
    choices.albumFolder = album;
    // Without --title, the album takes the project's name as its title.
    choices.albumTitle = values.value(QStringLiteral("title"), choices.projectName);
    if (values.contains(QStringLiteral("theme"))) {
        const std::optional<QString> theme = InstalledThemeName(context, values.value(QStringLiteral("theme")));
        if (!theme)
            return 1;
        choices.theme = *theme;
    }
    const FolderPictures found = PicturesInFolder(photos);
    if (!found.refused.isEmpty())
        context.prompts.error(QStringLiteral("Left out of ") + photos + QStringLiteral(":\n") + found.refused.lines());
    choices.pictures = found.pictures;
    choices.ownerName = values.value(QStringLiteral("name"));
    choices.ownerEmail = values.value(QStringLiteral("email"));
    choices.homepage = values.value(QStringLiteral("homepage"));
    choices.addShort = defaults.addShort;
    choices.addLong = defaults.addLong;
    choices.addExif = defaults.addExif;
    choices.copyright = defaults.copyright;
    choices.addExtra = defaults.addExtra;
    // The resizing choices come from the session settings, not from options.
    choices.filter = int(session.settings().resamplingFilter);
    choices.onlyGreater = session.settings().resizeOnlyLarger;
    choices.ratio = int(session.settings().imageRatio);

    CliAlbum run(context);
    // The questions about a folder that holds other files and a project of the same name.
    if (context.force)
        context.prompts.setQuestionAnswer(Answer::Yes);
    if (!run.lifecycle.finishWizard(choices))
        return 1;
    // The project path is printed even when pictures were left out; the exit is then 1, for
    // example when 10 pictures were chosen but 9 were loaded.
    std::printf("%s\n", qPrintable(run.project.state.path()));
    // Pictures that could not be taken in are left out of the project.
    return run.project.images.size() == std::size_t(choices.pictures.size()) && found.refused.isEmpty() ? 0 : 1;
}
