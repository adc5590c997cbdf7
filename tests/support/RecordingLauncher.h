/*
 * Replaces program launching in the tests: every call is recorded in opened or started and
 * answered from the flags below.
 */
#pragma once

#include "publish/ExternalPrograms.h"

#include <QList>
#include <QStringList>

#include <utility>

// Records what would be started instead of starting it, and answers as told.
class RecordingLauncher : public kelmo::ProgramLauncher {
public:
    // These three flags are the answers handed back; they are all true unless a test sets one to
    // false.
    bool opens = true;
    bool runs = true;
    bool knowsProgram = true;
    QStringList opened;
    QList<std::pair<QString, QString>> started;

    bool openWithDefault(const QString &path) override
    {
        opened << path;
        return opens;
    }
    bool run(const QString &program, const QString &argument) override
    {
        started.append({program, argument});
        return runs;
    }
    bool hasDefaultProgram(const QString &) override { return knowsProgram; }
};
