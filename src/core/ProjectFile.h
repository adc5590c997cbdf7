#pragma once

#include "core/AlbumProject.h"
#include "core/FileResult.h"
#include "core/StyleSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// Reading and writing project files (".dps"): every registry value, the pictures with their
// descriptions, EXIF texts and web-image names, and the extra HTML code.
namespace kelmo {

class Prompts;
class Utf16IniFile;

struct LoadResult {
    // A project with at least one picture was loaded.
    bool loaded = false;
    // The theme file the project names, to be applied over its values; empty for none.
    QString themeFile;
    // The file predates stored web-image names: web images and pages must be made again.
    bool webImagesOutdated = false;
    // The originals of the pictures dropped because their files are gone.
    QStringList missingOriginals;
    // What is wrong with a damaged file (a picture count that is missing, no number, below 0 or names
    // entries the file lacks, a file cut short, no project sections at all); empty for a sound file.
    // A damaged count reads every picture entry the file holds; an entry missing from "Descr",
    // "EXIF" or "ImName" takes its default, as in every file.
    QString damage;
    // The picture entries the file holds that could not be read: the line a file was cut short in.
    QStringList unreadEntries;
};

// Replaces the project with the file's; unsaved changes are lost. Messages go through prompts.
LoadResult LoadProject(AlbumProject &project, const QString &path, const ValueRules &rules, Prompts &prompts);

// Writes the project to path afresh, in one atomic store: nothing of what the file held before is
// kept. A failure gives "Cannot save project", the path and the reason. A read-only file is not made writable. Success leaves the
// project (path, not modified); failure leaves the file as it was and the project modified.
FileResult WriteProject(AlbumProject &project, const QString &path);

// The extra code of a project whose file holds none (its count is below 1). A project being set
// up starts with it, since its file cannot hold an empty extra code: so its first pages are the
// pages it gets after every load.
QStringList DefaultExtraLines();

// Why a name cannot stand in a project file for a file inside one of the album's folders (a web
// image, a thumbnail prefix, an index page): it is not one plain name that reads back as stored.
// Empty when it can. Pictures are taken into a project, and names read from its file, by this rule.
QString PlainFileNameProblem(const QString &name);

// "Cannot save project", the path and the reason.
QString SaveFailedMessage(const QString &path, const QString &reason);

// What is wrong with a project file, as a load would report it; empty for a sound or empty file.
QString ProjectFileDamage(const QString &path);
QString DamagedFileMessage(const QString &path, const QString &damage);

// The text the file holds for a row, read without loading the project; nothing when it holds none.
std::optional<QString> StoredText(const Utf16IniFile &ini, StyleKey key);

// The file's picture count, never more than the "Thumb" entries it holds.
int StoredPictureCount(const Utf16IniFile &ini);

// Why a save must not write the file: its name is too long for the file system (with the suffix of
// the save's temporary file), it is read-only, or it holds something other than a project. Empty
// when it may be written (also when it does not exist or is empty).
QString SaveRefusal(const QString &path);

// The backup a save keeps of the file it replaces: PROJECT.bak beside PROJECT.dps.
QString BackupPathOf(const QString &projectFile);

// Entries of the navigation button set list: the data folder's "next*.gif" files.
int NavigationSetCount(const QString &dataFolder);

}
