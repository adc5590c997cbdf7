/*
 * Works out and prepares the folders the program keeps its data and projects in, and judges which
 * folders may hold an album. SettleFolders chooses portable or normal mode, builds the data and
 * projects paths on the chosen base and creates them. When the base was already set, it copies
 * matching files from the old folders into the new ones. The portable marker beside the executable
 * is a small 8-bit INI file read at start and written at the end. AlbumFolderRefusal compares
 * resolved paths, so that a link or another spelling of a kept folder is still refused.
 */
#include "core/ProgramFolders.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProjectState.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelmo {

namespace {

// Semicolon-separated name patterns of the files a mode switch carries over; copyMatching splits
// them into Qt name filters.
const QString kDataMasks = QStringLiteral("*.gif;*.dtf;*.scc;*.dll;*.ini;*.htm*;*.bmp");
const QString kProjectMasks = QStringLiteral("*.dps;*.htm*;*.bak;*.bmp");

QString programFile(const char *suffix)
{
    return QLatin1String(kProgramName) + QLatin1String(suffix);
}

bool folderIsWritable(const QString &folder)
{
    // The probe is a real INI store into the folder, so the answer reflects whether a file can
    // actually be stored there, not just what the folder's permissions say.
    const QString probe = folder + programFile(".ina");
    bool ok = false;
    {
        AnsiIniFile ini(probe);
        // Batch mode keeps the write in memory, so the single store() below is the one attempt
        // whose result is checked.
        ini.setBatchMode(true);
        ini.writeString(QStringLiteral("options"), QStringLiteral("test"), QStringLiteral("het wil!"));
        ok = ini.store().ok();
    }
    // The probe is removed whether or not the store worked; the inner scope has already ended the
    // LineIniFile by then.
    QFile::remove(probe);
    return ok;
}

// Copies the regular files of one folder that match the masks; false at the first failure.
bool copyMatching(const QString &from, const QString &to, const QString &masks)
{
    // Only regular files, hidden ones included, are taken; subfolders are not copied. A name
    // matching two masks is still listed once.
    const QStringList names = QDir(from).entryList(masks.split(u';'), QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (!CopyFileOver(from + name, to + name).ok())
            return false;
    }
    return true;
}

// Links resolved where the folder exists, so that another spelling of a folder is the same folder.
QString resolvedFolder(const QString &folder)
{
    // canonicalFilePath is empty for a path that does not exist yet, and then the cleaned spelling
    // is used. Either way a trailing slash is dropped, e.g. "/a/b/" and "/a/./b" both give "/a/b".
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

}

QString AlbumFolderRefusal(const QString &folder, const ProgramFolders &folders)
{
    const auto refusal = [&](const QString &reason) {
        return QStringLiteral("This folder cannot hold an album:\n") + folder + QStringLiteral("\n") + reason;
    };
    if (TrimText(folder).isEmpty())
        return QStringLiteral("No folder was given for the album");
    if (QDir::isRelativePath(folder))
        return refusal(QStringLiteral("it is not an absolute path"));
    // Nothing can be made below what is not a folder: the nearest part of the path that is there
    // must be one.
    for (QFileInfo part(QDir::cleanPath(folder)); !part.isRoot(); part = QFileInfo(part.path())) {
        // Reaching a folder ends the walk upward. A file, or a link that leads nowhere, in its
        // place refuses, e.g. "/home/u/a.jpg/new" where a.jpg is a file gives "/home/u/a.jpg is
        // not a folder". Parts that do not exist are passed over until the root.
        if (part.isDir())
            break;
        if (part.exists() || part.isSymLink())
            return refusal(part.filePath() + QStringLiteral(" is not a folder"));
    }
    const QString clean = resolvedFolder(folder);
    // Checked after resolving, so a link that leads to the root is refused too.
    if (QDir(clean).isRoot())
        return refusal(QStringLiteral("it is the file system's root"));
    const struct {
        QString folder;
        const char *name;
    } kept[] = {
        {QDir::homePath(), "your home folder"},
        {folders.dataFolder, "Kelmo's data folder"},
        {folders.projectsFolder, "Kelmo's projects folder"},
    };
    for (const auto &[keptFolder, name] : kept) {
        // Data and projects folders are empty before the first settle and are then not compared.
        if (keptFolder.isEmpty())
            continue;
        const QString keptClean = resolvedFolder(keptFolder);
        if (keptClean == clean)
            return refusal(QStringLiteral("it is ") + QLatin1String(name));
        // The added slash keeps a sibling with a longer name from matching: with "/home/u/Kel" as
        // the album, "/home/u/Kelmo" does not match, while "/home/u" holds it.
        if (keptClean.startsWith(clean + u'/'))
            return refusal(QStringLiteral("it holds ") + QLatin1String(name));
    }
    return {};
}

FolderSources FolderSources::ofThisProcess()
{
    // writableLocation gives an empty string when the platform has no such location, which
    // SettleFolders treats as fatal.
    return {NormalizeFolder(QCoreApplication::applicationDirPath()),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

QString PortableMarkerPath(const QString &programFolder)
{
    return NormalizeFolder(programFolder) + QStringLiteral("_pini.dat");
}

bool ReadPortableMarker(const QString &programFolder)
{
    // A missing file or key reads 0, so the default is normal mode; any other integer means
    // portable.
    return AnsiIniFile(PortableMarkerPath(programFolder)).readInteger(QStringLiteral("Options"), QStringLiteral("Portable"), 0) !=
        0;
}

void WritePortableMarker(const QString &programFolder, bool portable)
{
    // A plain write stores the marker at once; its result is not passed on.
    AnsiIniFile(PortableMarkerPath(programFolder)).writeBool(QStringLiteral("Options"), QStringLiteral("Portable"), portable);
}

bool SettleFolders(ProgramFolders &folders, const FolderSources &sources, Prompts &prompts, ProjectState &project)
{
    // Read before the fields are overwritten: an empty base folder means a first settle, which
    // copies nothing.
    const bool switching = !folders.baseFolder.isEmpty();
    const QString oldData = folders.dataFolder;
    const QString oldProjects = folders.projectsFolder;

    folders.programFolder = NormalizeFolder(sources.programFolder);
    if (folders.portable) {
        folders.baseFolder = folders.programFolder;
        // On failure the warning is shown and the normal-mode branch below runs in the same call.
        if (!folderIsWritable(folders.baseFolder)) {
            prompts.message(MessageKind::Warning,
                            QStringLiteral("You don't have rights to set %1 in Portable Mode").arg(QLatin1String(kProgramName)),
                            Buttons::Ok);
            folders.portable = false;
        }
    }
    if (!folders.portable) {
        if (sources.userDataFolder.isEmpty()) {
            prompts.error(
                QStringLiteral("Your computer does not support\na per-user data folder, so %1 cannot keep its settings.")
                    .arg(QLatin1String(kProgramName)));
            return false;
        }
        folders.baseFolder = NormalizeFolder(sources.userDataFolder);
        const QString home = folders.baseFolder + QLatin1String(kMakerName) + u'/' + QLatin1String(kProgramName) + u'/';
        folders.dataFolder = home;
        folders.projectsFolder = home + QStringLiteral("Projects/");
    } else {
        folders.dataFolder = folders.baseFolder + QStringLiteral("Data/");
        folders.projectsFolder = folders.baseFolder + QStringLiteral("Projects/");
    }

    // A folder that cannot be created is reported, but settling goes on and still returns true.
    for (const QString &folder : {folders.dataFolder, folders.projectsFolder}) {
        if (!QDir().mkpath(folder)) {
            prompts.error(QStringLiteral("Cannot create folder:\n%1\nMaybe you don't have rights to do this?").arg(folder));
        }
    }
    folders.settingsFile = folders.dataFolder + programFile(".ini");
    folders.wizardDefaultsFile = folders.dataFolder + QStringLiteral("wiz.ini");

    // The open project keeps its file name, e.g. trip.dps, and is pointed at that name in the new
    // projects folder.
    if (project.isOpen())
        project.set(folders.projectsFolder + FileNameOf(project.path()), false);

    if (switching) {
        BusyScope busy(prompts);
        struct Copy {
            QString from, to, masks;
        };
        const Copy copies[] = {{oldData, folders.dataFolder, kDataMasks}, {oldProjects, folders.projectsFolder, kProjectMasks}};
        for (const Copy &copy : copies) {
            // Plain string comparison: when a switch leaves a folder's path unchanged, there is
            // nothing to copy.
            if (copy.from == copy.to)
                continue;
            if (!copyMatching(copy.from, copy.to, copy.masks)) {
                prompts.error(QStringLiteral("You don't have rights to copy files to:\n%1").arg(copy.to));
                // The first failed copy stops all copying, so the projects files are not tried
                // after a data files failure.
                break;
            }
        }
    }
    return true;
}

}
