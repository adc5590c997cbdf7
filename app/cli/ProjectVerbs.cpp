#include "CliProject.h"
#include "TerminalPrompts.h"

#include "core/ProgramSession.h"
#include "core/ProjectFile.h"

#include <QFileInfo>

using namespace kelmo;

int VerbSaveAs(CliContext &context)
{
    AlbumProject &project = context.session.project();
    if (!OpenProject(context, context.args[0], project))
        return 1;
    const WriteResult written = WriteProject(project, QFileInfo(context.args[1]).absoluteFilePath());
    if (!written.ok) {
        context.prompts.error(written.message);
        return 1;
    }
    return 0;
}
