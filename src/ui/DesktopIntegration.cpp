/*
 * Gives the program its place on a freedesktop desktop: a launcher on the desktop, and a MIME
 * package with an application entry for ".dps" files. Every file goes through writeOwnFile, which
 * replaces an existing file only when it holds a marker that this code writes into its own files.
 * Desktop entries get the marker as their last line; the MIME package gets it as an XML comment.
 * After both registration files are written, the desktop's MIME and application databases are
 * refreshed where their tools exist.
 */
#include "ui/DesktopIntegration.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kelmo {

namespace {

// Desktops ignore "X-" keys, so this line marks the file as Kelmo's without changing how it
// launches.
const QByteArray kMarker = QByteArrayLiteral("X-Kelmo-Written=true");
const QString kMimeType = QStringLiteral("application/x-kelmo-project");

// A desktop entry's Exec field quotes the program; inside quotes "\", "\"", "`" and "$" are escaped.
QString execQuoted(const QString &path)
{
    // For example, /opt/a"b becomes "/opt/a\"b", and a path with "$" gets "\$", so the shell-like
    // Exec parser reads the path literally.
    QString quoted;
    for (const QChar c : path) {
        if (c == u'\\' || c == u'"' || c == u'`' || c == u'$')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// One line of a desktop entry: line breaks would start a key of their own.
QString oneLine(const QString &text)
{
    // For example, a name "My\nAlbum" becomes "My Album".
    QString line = text;
    return line.replace(u'\n', u' ').replace(u'\r', u' ');
}

FileResult writeOwnFile(const QString &path, const QByteArray &bytes, const QByteArray &marker)
{
    QFile old(path);
    // An existing file that cannot be read, or lacks the marker, is left untouched and reported as
    // not ours.
    if (old.exists() && !(old.open(QIODevice::ReadOnly) && old.readAll().contains(marker)))
        return FileResult::failure(NotOursMessage(path));
    // Parent folders are made first. A failure there, or in the atomic write, is reported with the
    // path and the underlying error.
    FileResult written = MakeFolders(QFileInfo(path).absolutePath());
    if (written.ok())
        written = WriteFileAtomically(path, bytes);
    if (!written.ok())
        return FileResult::failure(WriteFailedMessage(path, written.error));
    return written;
}

QByteArray desktopEntry(const QString &name, const QString &programPath, bool withFileType)
{
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nComment=%2 %3, web albums from your photos\n")
                        .arg(oneLine(name), QLatin1String(kProgramName), QLatin1String(kVersion));
    // With the file type, " %f" makes the desktop pass the opened file's path as an argument.
    entry += QStringLiteral("Exec=%1%2\n").arg(execQuoted(programPath), withFileType ? QStringLiteral(" %f") : QString());
    // Path sets the working folder to the program's own folder.
    entry += QStringLiteral("Path=%1\nIcon=kelmo\nTerminal=false\n").arg(oneLine(QFileInfo(programPath).absolutePath()));
    if (withFileType)
        entry += QStringLiteral("MimeType=%1;\nNoDisplay=true\n").arg(kMimeType);
    return entry.toUtf8() + kMarker + '\n';
}

void runIfPresent(const QString &tool, const QStringList &arguments)
{
    // findExecutable searches PATH. A missing tool is skipped without error, and execute blocks
    // until the tool exits.
    const QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty())
        QProcess::execute(program, arguments);
}

}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

FileResult CreateDesktopShortcut(const QString &desktopFolder, const QString &text, const QString &programPath)
{
    const QString name = text.trimmed();
    // The trimmed text names the file. An empty text, a "/" (which would leave the desktop folder)
    // and a leading dot (a hidden file) are refused.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return FileResult::failure(QStringLiteral("\"%1\" cannot name a shortcut.").arg(text));
    const QString path = QDir(desktopFolder).filePath(name + QStringLiteral(".desktop"));
    const FileResult written = writeOwnFile(path, desktopEntry(name, programPath, false), kMarker);
    if (!written.ok())
        return written;
    // Desktops start only launchers marked executable.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return written;
}

FileResult RegisterProjectFileType(const QString &userDataFolder, const QString &programPath)
{
    const QString packages = userDataFolder + QStringLiteral("/mime/packages/");
    const QByteArray mimeMarker = QByteArrayLiteral("<!-- written by Kelmo -->");
    const QByteArray package = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + mimeMarker +
        QByteArrayLiteral("\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"application/x-kelmo-project\">\n"
                          "    <comment>Kelmo-File</comment>\n"
                          "    <icon name=\"kelmo\"/>\n"
                          "    <glob pattern=\"*.dps\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n");
    // The MIME package is written first; if it fails, no application entry is written and no
    // database is refreshed.
    if (const FileResult written = writeOwnFile(packages + QStringLiteral("kelmo-project.xml"), package, mimeMarker);
        !written.ok())
        return written;
    const QString applications = userDataFolder + QStringLiteral("/applications/");
    if (const FileResult written = writeOwnFile(applications + QStringLiteral("kelmo.desktop"),
                                                desktopEntry(QLatin1String(kProgramName), programPath, true), kMarker);
        !written.ok())
        return written;
    runIfPresent(QStringLiteral("update-mime-database"), {userDataFolder + QStringLiteral("/mime")});
    runIfPresent(QStringLiteral("update-desktop-database"), {applications});
    return FileResult::success();
}

}
