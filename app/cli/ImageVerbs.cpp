#include "CliProject.h"
#include "TerminalPrompts.h"

#include <QFileInfo>

#include <functional>

using namespace kelmo;

namespace {

// Opens the project, runs one image command on it and saves it, as the window's automatic save
// does after a structural change. Failed pictures make the run fail.
int runOnProject(CliContext &context, const std::function<bool(ImageCommands &)> &command)
{
    CliAlbum album(context);
    if (!album.open(context.args[0]))
        return 1;
    ImageCommands commands = album.lifecycle.imageCommands();
    const bool done = command(commands);
    album.lifecycle.autoSave();
    return done && !album.project.state.isModified() && commands.failures().isEmpty() ? 0 : 1;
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
    return runOnProject(context, [](ImageCommands &commands) {
        commands.createThumbnails();
        return true;
    });
}

int VerbResizeImages(CliContext &context)
{
    return runOnProject(context, [](ImageCommands &commands) {
        commands.resizeImages();
        return true;
    });
}

int VerbAddImages(CliContext &context)
{
    QStringList files;
    for (const QString &file : context.args.mid(1))
        files.append(QFileInfo(file).absoluteFilePath());
    return runOnProject(context, [&](ImageCommands &commands) {
        commands.addImages(files);
        return true;
    });
}

int VerbTransform(CliContext &context)
{
    bool isNumber = false;
    const int index = context.args[1].toInt(&isNumber);
    const TransformName *chosen = nullptr;
    for (const TransformName &candidate : kTransforms) {
        if (context.args[2] == QLatin1String(candidate.name))
            chosen = &candidate;
    }
    if (!isNumber || !chosen)
        return 2;
    return runOnProject(context, [&](ImageCommands &commands) {
        if (index < 0 || index >= commands.pictureCount()) {
            context.prompts.error(QStringLiteral("There is no picture %1 in the project").arg(index));
            return false;
        }
        return commands.transformOriginal(index, chosen->transform);
    });
}
