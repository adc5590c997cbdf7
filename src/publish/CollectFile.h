#pragma once

#include "core/FileResult.h"

#include <QString>

#include <optional>
#include <vector>

// The collect file (".col"): the choices of the album collector and its albums, in a Unicode INI
// file. An album's project file is always found again as the projects folder + its project name.
namespace kelmo {

struct CollectedAlbum {
    QString name;
    QString path;
    QString projectName;
    QString indexPage;

    friend bool operator==(const CollectedAlbum &, const CollectedAlbum &) = default;
};

struct Collection {
    QString pageName = QStringLiteral("mainpage.html");
    QString title = QStringLiteral("Title");
    // The collector folder as the user sees it; the page is written there.
    QString folderLabel;
    int titleLook = 0; // 0 album title, 1 photo title
    int pageLook = 0; // 0 thumbnail page, 1 photo page
    std::vector<CollectedAlbum> albums;

    // False (and nothing added) when an album of that name, letter case ignored, is already there.
    bool add(const CollectedAlbum &album);
    // Adds each album in turn under the same rule, looking each name up in a set.
    void addAll(const std::vector<CollectedAlbum> &more);
    // Moves the album at from to stand directly above the one at onto; nothing for equal or
    // out-of-range rows.
    void moveAbove(int from, int onto);
    // The first album whose path still holds a drive letter; -1 when none does.
    int firstAlbumWithDrive() const;

    friend bool operator==(const Collection &, const Collection &) = default;
};

// The album a project file describes: title, album folder, index page name, with the defaults a
// missing or unreadable file gives ("no-title", the data folder, "index.html").
CollectedAlbum AlbumOfProject(const QString &projectPath, const QString &dataFolder);
// The project's album folder again; the data folder when it names none.
QString AlbumFolderOfProject(const QString &projectPath, const QString &dataFolder);

// Why name cannot be a collector page's name; empty when it can: a plain file name, not hidden,
// ending in ".htm" or ".html".
QString CollectorPageNameRefusal(const QString &name);

// Nothing when the file is not a collect file (its marker is missing). Album lines that do not
// split into four fields are skipped, and no more lines are looked for than the section holds
// keys, whatever its count says.
std::optional<Collection> ReadCollectFile(const QString &path);
// Refuses to replace a file that holds something other than a collect file; keeps sections it
// does not own. A failure names the path.
FileResult WriteCollectFile(const QString &path, const Collection &collection);

}
