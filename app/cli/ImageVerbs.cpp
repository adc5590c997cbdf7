/*
 * Implements the verbs that change pictures in a project. Each one opens the project through
 * CliAlbum, runs one album command on its lifecycle, saves automatically and turns the outcome
 * into an exit status. The add and transform verbs check their arguments first. After adding, the
 * add verb compares the project's pictures with the files given, to report those that were left
 * out without a failure.
 */
#include "CliProject.h"
#include "TerminalPrompts.h"

#include "commands/AlbumCommands.h"
#include "core/ProgramSession.h"

#include <QFileInfo>
#include <QSet>

#include <functional>

using namespace kelmo;

namespace {

// Opens the project, runs one album command on it and saves it: without a window, nothing is
// left unsaved. Failed pictures make the run fail.
int runOnProject(CliContext &context, const std::function<PicturesDone(ProjectLifecycle &)> &command)
{
    CliAlbum album(context);
    if (!album.open(context.args[0]))
        return 1;
    const PicturesDone done = command(album.lifecycle);
    album.lifecycle.autoSave();
    // Exit 0 needs all three: the command reports done, the automatic save left nothing modified,
    // and no picture failed. A project still modified after autoSave gives 1.
    return done.done && !album.project.state.isModified() && done.failures.isEmpty() ? 0 : 1;
}

struct TransformName {
    const char *name;
    imaging::JpegTransform transform;
};

constexpr TransformName kTransforms[] = {
    {"rotate90", imaging::JpegTransform::Rotate90},
    {"rotate270", imaging::JpegTransform::Rotate270},
    {"fliph", imaging::JpegTransform::FlipHorizontal},
    {"flipv", imaging::JpegTransform::FlipVertical},
};

}

int VerbCreateThumbnails(CliContext &context)
{
    return runOnProject(context, [](ProjectLifecycle &lifecycle) {
        PicturesDone done = CreateThumbnails(lifecycle);
        // A run that could not start has said why; its exit status is the save's.
        done.done = true;
        return done;
    });
}

int VerbResizeImages(CliContext &context)
{
    return runOnProject(context, ResizeImages);
}

int VerbAddImages(CliContext &context)
{
    QStringList files;
    // Paths are made absolute so they can be compared with the originalPath values the project
    // holds.
    for (const QString &file : context.args.mid(1))
        files.append(QFileInfo(file).absoluteFilePath());
    return runOnProject(context, [&](ProjectLifecycle &lifecycle) {
        PicturesDone done = AddImages(lifecycle, files);
        // A file given that the project does not hold now was dropped.
        QSet<QString> held;
        for (const ImageEntry &entry : context.session.project().images)
            held.insert(entry.originalPath);
        QStringList dropped;
        for (const QString &file : files) {
            // Files that failed are already among the failures, so only files neither held nor
            // failed count as dropped.
            if (!held.contains(file) && !done.failures.contains(file))
                dropped.append(file);
        }
        if (!dropped.isEmpty())
            context.prompts.error(QStringLiteral("Not added (not a picture Kelmo can read, or a name the project holds):\n") +
                                  dropped.join(QStringLiteral("\n")));
        done.done = dropped.isEmpty();
        return done;
    });
}

int VerbTransform(CliContext &context)
{
    bool isNumber = false;
    // args[0] is the project, args[1] the picture's number and args[2] the transform's name.
    const int index = context.args[1].toInt(&isNumber);
    const TransformName *chosen = nullptr;
    for (const TransformName &candidate : kTransforms) {
        if (context.args[2] == QLatin1String(candidate.name))
            chosen = &candidate;
    }
    if (!isNumber || !chosen) {
        context.prompts.error(QStringLiteral("Expected a picture's number and rotate90, rotate270, fliph or flipv, not \"%1 %2\"")
                                  .arg(context.args[1], context.args[2]));
        // A bad number or name is a usage error with exit 2, and the project is never opened.
        return 2;
    }
    return runOnProject(context, [&](ProjectLifecycle &lifecycle) {
        // The index can be checked only once the project is open, because the picture count is
        // known then; out of range, nothing is transformed and a default result is returned.
        if (index < 0 || index >= int(context.session.project().images.size())) {
            context.prompts.error(QStringLiteral("There is no picture %1 in the project").arg(index));
            return PicturesDone{};
        }
        return TransformOriginal(lifecycle, index, chosen->transform);
    });
}
