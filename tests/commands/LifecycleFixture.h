#pragma once

#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"

#include "PictureFiles.h"
#include "ScriptedPrompts.h"
#include "SessionTest.h"

#include <memory>

// A started program session in a temporary folder with one lifecycle over the session's project, and small
// album projects on disk (real pictures, folders and project file) to open.
class LifecycleTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        session = startSession(prompts);
        session->startupDone();
        rules.dataFolder = folders().dataFolder;
        lifecycle = std::make_unique<kelmo::ProjectLifecycle>(*session, rules);
        writePicture(path("photos/a.jpg"), 64, 48);
        writePicture(path("photos/b.jpg"), 48, 64);
    }

    const kelmo::ProgramFolders &folders() const { return session->folders(); }
    kelmo::ProgramSettings &settings() { return session->settings(); }
    kelmo::AlbumProject &project() { return session->project(); }

    // An album folder with its thumbnails and images folders, and a project file naming the given
    // pictures; returns the project file's path.
    QString savedProject(const QString &name, const QStringList &pictures = {"a.jpg", "b.jpg"})
    {
        QStringList originals;
        for (const QString &picture : pictures)
            originals << path(QStringLiteral("photos/") + picture);
        kelmo::AlbumProject album = makeProject(path(QStringLiteral("albums/") + name + u'/'), originals);
        const QString file = folders().projectsFolder + name + QStringLiteral(".dps");
        EXPECT_TRUE(kelmo::WriteProject(album, file).ok());
        return file;
    }

    ScriptedPrompts prompts;
    std::unique_ptr<kelmo::ProgramSession> session;
    kelmo::ValueRules rules;
    std::unique_ptr<kelmo::ProjectLifecycle> lifecycle;
};
