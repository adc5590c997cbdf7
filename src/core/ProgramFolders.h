#pragma once

#include <QString>

// Where the program keeps its data and the user's projects, in normal or portable mode.
namespace kelmo {

class Prompts;
class ProjectState;

struct ProgramFolders {
    bool portable = false;
    QString programFolder;
    QString baseFolder; // empty until settled the first time
    QString dataFolder;
    QString projectsFolder;
    QString settingsFile;
    QString wizardDefaultsFile;
};

// What the system tells about this run: the executable's folder and the per-user data folder
// (empty when the system cannot name one).
struct FolderSources {
    QString programFolder;
    QString userDataFolder;

    // The running executable and the platform's per-user data location.
    static FolderSources ofThisProcess();
};

// The mode stored beside the executable; false when the marker is missing or unreadable.
QString PortableMarkerPath(const QString &programFolder);
bool ReadPortableMarker(const QString &programFolder);
void WritePortableMarker(const QString &programFolder, bool portable);

// Computes the folders for folders.portable and creates the missing ones. Portable mode falls back
// to normal mode when the program folder is not writable. On a mode switch (baseFolder was already
// set) the data and project files are copied to the new folders and an open project's path moves
// into the new projects folder. Returns false when no per-user data folder exists: the program
// cannot go on.
bool SettleFolders(ProgramFolders &folders, const FolderSources &sources, Prompts &prompts, ProjectState &project);

// Why a folder can never be an album, images or thumbnails folder (clean-ups delete in it, the
// trash takes it with a deleted project): empty or relative, the file system's root, the home
// folder, the data or projects folder, or a folder holding one of them. Empty when it can be one.
QString AlbumFolderRefusal(const QString &folder, const ProgramFolders &folders);

}
