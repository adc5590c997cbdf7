#include "CliProject.h"
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "commands/ImageCommands.h"
#include "commands/ProjectLifecycle.h"
#include "commands/WizardSetup.h"
#include "core/ProgramSession.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace kelmo;

namespace {

int exitCode(bool ok)
{
    return ok ? 0 : 1;
}

// "--key value" pairs; nothing when an argument is not such a pair.
std::optional<QHash<QString, QString>> options(const QStringList &args)
{
    QHash<QString, QString> values;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (!args[i].startsWith(QLatin1String("--")))
            return std::nullopt;
        values.insert(args[i].mid(2), args[i + 1]);
    }
    if (args.size() % 2 != 0)
        return std::nullopt;
    return values;
}

// A folder argument made absolute against the working folder, which the message says; empty
// (after a message) when none was given.
QString absoluteFolder(CliContext &context, const QString &option, const QString &given)
{
    if (given.trimmed().isEmpty()) {
        context.prompts.error(QStringLiteral("No folder was given for --") + option);
        return {};
    }
    const QString absolute = QFileInfo(given).absoluteFilePath();
    if (QDir::isRelativePath(given))
        context.prompts.message(MessageKind::Information,
                                QStringLiteral("--%1 %2 is taken as %3").arg(option, given, absolute), Buttons::Ok);
    return absolute;
}

// The picture files of a folder, sorted by path with letter case ignored.
QStringList picturesIn(const QString &folder)
{
    QStringList pictures;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(PictureMasks(), QDir::Files))
        pictures << dir.absoluteFilePath(name);
    std::sort(pictures.begin(), pictures.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return pictures;
}

}

int VerbSaveTheme(CliContext &context)
{
    CliAlbum run(context);
    if (!run.open(context.args[0]))
        return 1;
    run.lifecycle.themes().setChooserText(context.args[1]);
    return exitCode(run.lifecycle.themes().saveTheme(run.project.style));
}

int VerbApplyTheme(CliContext &context)
{
    CliAlbum run(context);
    if (!run.open(context.args[0]) || !run.lifecycle.chooseTheme(context.args[1]))
        return 1;
    return exitCode(run.lifecycle.save());
}

int VerbSetImagePath(CliContext &context)
{
    CliAlbum run(context);
    context.prompts.setQuestionAnswer(Answer::Yes);
    return exitCode(run.lifecycle.setNewPathForOriginalImages(QFileInfo(context.args[0]).absoluteFilePath(),
                                                              QFileInfo(context.args[1]).absoluteFilePath()));
}

int VerbUpdate(CliContext &context)
{
    CliAlbum run(context);
    if (!run.open(context.args[0]))
        return 1;
    return exitCode(run.lifecycle.updateCurrentProject() && !run.project.state.isModified());
}

int VerbNew(CliContext &context)
{
    const auto given = options(context.args);
    if (!given || !given->contains(QStringLiteral("photos")) || !given->contains(QStringLiteral("album")) ||
        !given->contains(QStringLiteral("project")) ||
        given->contains(QStringLiteral("name")) != given->contains(QStringLiteral("email")))
        return 2;
    const QHash<QString, QString> &values = *given;
    const ProgramSession &session = context.session;
    const WizardDefaults defaults = WizardDefaults::read(session.folders().wizardDefaultsFile);

    const QString photos = absoluteFolder(context, QStringLiteral("photos"), values.value(QStringLiteral("photos")));
    const QString album = absoluteFolder(context, QStringLiteral("album"), values.value(QStringLiteral("album")));
    if (photos.isEmpty() || album.isEmpty())
        return 1;

    WizardChoices choices;
    choices.projectName = values.value(QStringLiteral("project"));
    choices.albumFolder = album;
    choices.albumTitle = values.value(QStringLiteral("title"), choices.projectName);
    choices.theme = values.value(QStringLiteral("theme"));
    choices.pictures = picturesIn(photos);
    choices.addShort = defaults.addShort;
    choices.addLong = defaults.addLong;
    choices.addExif = defaults.addExif;
    choices.copyright = defaults.copyright;
    choices.addExtra = defaults.addExtra;
    choices.filter = session.settings().cbStretchFilter;
    choices.onlyGreater = session.settings().cbOnlyGreaterImg;
    choices.ratio = session.settings().rgRatioImages;

    CliAlbum run(context);
    // The questions about a folder that holds other files and a project of the same name.
    if (context.force)
        context.prompts.setQuestionAnswer(Answer::Yes);
    const QString copyright = ComposeCopyright(values.value(QStringLiteral("name")), values.value(QStringLiteral("email")));
    if (!run.lifecycle.finishWizard(choices, copyright))
        return 1;
    std::printf("%s\n", qPrintable(run.project.state.path()));
    return 0;
}
