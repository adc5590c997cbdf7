/*
 * Copies a project to another file name. The target is checked and locked first, then the source
 * is opened and saved there through the lifecycle. A damaged source is read as far as possible
 * only when the target differs from it. A rescue that lost entries exits 1 after saying where the
 * rest went.
 */
#include "CliProject.h"
#include "TerminalPrompts.h"

#include "core/ProjectFile.h"
#include "core/ProjectLock.h"

#include <QDir>
#include <QFileInfo>

using namespace kelmo;

int VerbSaveAs(CliContext &context)
{
    const QString source = QFileInfo(context.args[0]).absoluteFilePath();
    const QString target = QFileInfo(context.args[1]).absoluteFilePath();
    const bool another = target != source;
    if (const QString refusal = SaveRefusal(target); !refusal.isEmpty()) {
        context.prompts.error(refusal);
        return 1;
    }
    // Saving over the source itself needs no --force.
    if (another && QFileInfo::exists(target) && !context.force) {
        context.prompts.error(QStringLiteral("A file of this name exists already:\n") + target +
                              QStringLiteral("\nRun again with --force to replace it; it is then kept as ") +
                              BackupPathOf(target));
        return 1;
    }
    CliAlbum album(context);
    // The lock lives until the verb returns, so it covers the open and the save below.
    ProjectLock targetLock(target);
    // Without its folder there is no file to guard, and the save says why it fails.
    if (another && QFileInfo(target).dir().exists() && !targetLock.acquire(ProjectLifecycle::kLockWait)) {
        context.prompts.error(targetLock.reason());
        return 1;
    }
    // What can be read of a damaged file is saved into another, never over itself.
    if (!album.open(source, another ? CliAlbum::Damaged::ReadAsFarAsPossible : CliAlbum::Damaged::Refused) ||
        !album.lifecycle.saveAs(target))
        return 1;
    const LoadResult &found = album.lifecycle.lastLoad();
    if (found.damage.isEmpty())
        return 0;
    context.prompts.message(MessageKind::Information,
                            QStringLiteral("What could be read of the damaged project was saved to:\n") + target, Buttons::Ok);
    // Damage that was read around without losing entries still exits 0.
    return found.unreadEntries.isEmpty() ? 0 : 1;
}
