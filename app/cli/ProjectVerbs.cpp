#include "CliProject.h"
#include "TerminalPrompts.h"

#include "core/ProjectFile.h"

#include <QFileInfo>

using namespace kelmo;

int VerbSaveAs(CliContext &context)
{
    CliAlbum album(context);
    if (!album.open(context.args[0]))
        return 1;
    const WriteResult written = WriteProject(album.project, QFileInfo(context.args[1]).absoluteFilePath());
    if (!written.ok)
        context.prompts.error(written.message);
    return written.ok ? 0 : 1;
}
