#pragma once

#include <QStringList>

namespace kelmo {
class ProgramSession;
class TerminalPrompts;
}

// What a verb of kelmo-cli gets: the started session, the terminal prompts and its arguments
// (without the verb). A verb returns the exit code: 0 success, 1 failure, 2 usage error.
struct CliContext {
    kelmo::ProgramSession &session;
    kelmo::TerminalPrompts &prompts;
    QStringList args;
    // "--force" (build over a folder or project that holds something) and "--drop-missing".
    bool force = false;
    bool dropMissing = false;
};

int VerbFolders(CliContext &context);
int VerbSaveAs(CliContext &context);
int VerbCreateCss(CliContext &context);
int VerbCreateHtml(CliContext &context);
int VerbCreatePages(CliContext &context);
int VerbCreateAll(CliContext &context);
int VerbCreateThumbnails(CliContext &context);
int VerbResizeImages(CliContext &context);
int VerbAddImages(CliContext &context);
int VerbTransform(CliContext &context);
int VerbSaveTheme(CliContext &context);
int VerbApplyTheme(CliContext &context);
int VerbSetImagePath(CliContext &context);
int VerbUpdate(CliContext &context);
int VerbNew(CliContext &context);
