/*
 * Prints the program, data and projects folders and the session's mode, one "name: value" line
 * each in the local encoding, and always exits 0.
 */
#include "Verbs.h"

#include "core/ProgramSession.h"

#include <cstdio>

int VerbFolders(CliContext &context)
{
    const kelmo::ProgramFolders &folders = context.session.folders();
    const struct {
        const char *name;
        QString value;
    } lines[] = {
        {"program", folders.programFolder},
        {"data", folders.dataFolder},
        {"projects", folders.projectsFolder},
        {"mode", context.session.modeText()},
    };
    for (const auto &line : lines)
        std::printf("%s: %s\n", line.name, line.value.toLocal8Bit().constData());
    return 0;
}
