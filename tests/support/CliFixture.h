#pragma once

#include "core/AlbumProject.h"

#include "TestSupport.h"

// A test of kelmo-cli as a user runs it, with the test's own data folder.
class CliFixture : public TempDirTest {
protected:
    // A run with input on the program's standard input.
    CliRun cli(const QStringList &args, const QByteArray &input = {}) { return runCli(args, userDataFolder(), input); }
    QString projectFile() const { return path("album.dps"); }
    QString dataFolder() const { return userDataFolder() + QStringLiteral("/Tarvel/Kelmo/"); }
    QString projectsFolder() const { return dataFolder() + QStringLiteral("Projects/"); }

    // A project without pictures whose folders are album/ with its thumbs/ and images/, all made.
    kelmo::AlbumProject albumProject() const { return makeProject(path("album/")); }
};
