#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace kelmo {
class ProgramSession;
class TerminalPrompts;
}

// What a verb of kelmo-cli gets: the started session, the terminal prompts, its options and its
// arguments (without the verb). A verb returns the exit code: 0 success, 1 failure, 2 usage error
// (after saying what is wrong through the prompts).
struct CliContext {
    kelmo::ProgramSession &session;
    kelmo::TerminalPrompts &prompts;
    // The options given, by long name; a switch maps to an empty text.
    QHash<QString, QString> options;
    QStringList args;
    // "--force" (build over a folder or project that holds something) and "--drop-missing".
    bool force = false;
    bool dropMissing = false;
};

// One option of a verb, as the command line and the verb's help know it.
struct VerbOption {
    const char *name;
    const char *valueName; // nullptr: a switch
    const char *description;
    bool required = false;
};

// One row of the verb table: the verb's name, its arguments as help shows them and how many it
// takes, its options, the line help shows for it, and the function that runs it.
struct Verb {
    const char *name;
    const char *arguments;
    int minArgs;
    int maxArgs;
    std::span<const VerbOption> options;
    const char *summary;
    int (*run)(CliContext &);
};

inline constexpr int kAnyNumber = 1 << 20;

std::span<const Verb> AllVerbs();

// The installed theme a name means, letter case ignored; nothing (after an error that lists the
// installed themes) when there is none.
std::optional<QString> InstalledThemeName(CliContext &context, const QString &name);

int VerbFolders(CliContext &context);
int VerbThemes(CliContext &context);
int VerbGet(CliContext &context);
int VerbSet(CliContext &context);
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
int VerbAccount(CliContext &context);
int VerbPublish(CliContext &context);
int VerbCollect(CliContext &context);
