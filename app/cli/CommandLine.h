#pragma once

#include "Verbs.h"

#include <QHash>
#include <QString>
#include <QStringList>

// kelmo-cli's command line: the program's own options, or a verb with its options and arguments,
// read by QCommandLineParser from the verb table. Options may stand before or after the
// arguments; "--" ends them.
struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::UsageError;
    const Verb *verb = nullptr;
    QHash<QString, QString> options;
    QStringList args;
    // The help to print, or what is wrong with the command line.
    QString text;
};

// arguments as the program got them, the program's path first.
CommandLine ReadCommandLine(const QStringList &arguments);

// The line that sends the reader of a usage error to the help.
QString HelpHint(const Verb *verb);
