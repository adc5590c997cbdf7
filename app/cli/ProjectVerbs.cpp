#include "CliProject.h"
#include "TerminalPrompts.h"

#include "core/ProjectFile.h"
#include "core/ProjectLock.h"

#include <QDir>
#include <QFileInfo>

using namespace kelmo;

int VerbSaveAs(CliContext &context)
{
    CliAlbum album(context);
    if (!album.open(context.args[0]))
        return 1;
    const QString target = QFileInfo(context.args[1]).absoluteFilePath();
    ProjectLock targetLock(target);
    // Without its folder there is no file to guard, and the save says why it fails.
    const bool guarded = target != album.project.state.path() && QFileInfo(target).dir().exists();
    if (guarded && !targetLock.acquire(ProjectLifecycle::kLockWait)) {
        context.prompts.error(targetLock.reason());
        return 1;
    }
    const FileResult written = WriteProject(album.project, target);
    if (!written.ok())
        context.prompts.error(written.error);
    return written.ok() ? 0 : 1;
}
