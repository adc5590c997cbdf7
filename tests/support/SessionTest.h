#pragma once

#include "core/ProgramSession.h"

#include "TestSupport.h"

#include <QDir>

#include <memory>

// A test that runs the program in its temporary folder: the program's own folder "prog" and the
// user's data folder, as FolderSources gives them.
class SessionTest : public TempDirTest {
protected:
    // A session over those folders, started; a start that fails fails the test.
    std::unique_ptr<kelmo::ProgramSession> startSession(kelmo::Prompts &prompts)
    {
        QDir().mkpath(path(QStringLiteral("prog")));
        auto session = std::make_unique<kelmo::ProgramSession>(
            prompts, kelmo::FolderSources{path(QStringLiteral("prog/")), userDataFolder()});
        EXPECT_TRUE(session->start());
        return session;
    }
};
