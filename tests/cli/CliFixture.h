#pragma once

#include "core/AlbumProject.h"

#include "TestSupport.h"

#include <QDir>

// A test of kelmo-cli as a user runs it, with the test's own data folder.
class CliFixture : public TempDirTest {
protected:
    CliRun cli(const QStringList &args) { return runCli(args, userDataFolder()); }
    QString projectFile() const { return path("album.dps"); }
    QString dataFolder() const { return userDataFolder() + QStringLiteral("/Tarvel/Kelmo/"); }

    // A project without pictures whose folders are album/ with its thumbs/ and images/, all made.
    kelmo::AlbumProject albumProject() const
    {
        const QString album = path("album/");
        QDir().mkpath(album + "thumbs");
        QDir().mkpath(album + "images");
        kelmo::AlbumProject project;
        project.style.setText(kelmo::keys::albumFolder, album);
        project.style.setText(kelmo::keys::thumbnailsFolder, album + "thumbs/");
        project.style.setText(kelmo::keys::imagesFolder, album + "images/");
        return project;
    }
};
