/*
 * Implements the shared test helpers. TempDirTest gives each test a temporary folder, points
 * XDG_DATA_HOME into it and restores the old value afterwards. The other helpers read and write
 * whole files on Qt paths, encode UTF-16 with a byte-order mark, build projects, and run external
 * tools or the built command-line program. The runners check exit status through gtest
 * expectations.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

void TempDirTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // A null QByteArray means the variable was unset, which lets TearDown tell an unset variable
    // from an empty one.
    m_oldXdg = qgetenv("XDG_DATA_HOME");
    QDir().mkpath(userDataFolder());
    // The folder is made before the variable points at it, so the program finds it existing.
    qputenv("XDG_DATA_HOME", userDataFolder().toUtf8());
}

void TempDirTest::TearDown()
{
    if (m_oldXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldXdg);
}

QString TempDirTest::path(const QString &relative) const
{
    return dir.filePath(relative);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array rather than a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first; the ASSERT returns from this void function when the open
    // fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray utf16be(const QString &text)
{
    // Writes the BOM, then each UTF-16 code unit high byte first; for example, "A" gives FE FF 00
    // 41.
    QByteArray out("\xFE\xFF", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

QByteArray utf16le(const QString &text)
{
    // Writes the BOM, then each code unit low byte first; for example, "A" gives FF FE 41 00.
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

kelmo::AlbumProject makeProject(const QString &albumFolder, const QStringList &originals)
{
    QDir().mkpath(albumFolder + QStringLiteral("thumbs"));
    QDir().mkpath(albumFolder + QStringLiteral("images"));
    kelmo::AlbumProject project;
    project.style.setText(kelmo::keys::albumFolder, albumFolder);
    project.style.setText(kelmo::keys::thumbnailsFolder, albumFolder + QStringLiteral("thumbs/"));
    project.style.setText(kelmo::keys::imagesFolder, albumFolder + QStringLiteral("images/"));
    for (const QString &original : originals) {
        kelmo::ImageEntry entry = project.entryFor(original);
        // The web image takes the file name of the original.
        entry.webImageName = entry.fileName;
        project.images.push_back(entry);
    }
    return project;
}

QString ToolOutput(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(30000);
    // Expects the tool to finish within 30 seconds with a normal exit and code 0, and returns its
    // standard output even when it does not.
    EXPECT_TRUE(finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

CliRun runCli(const QStringList &args, const QString &userDataFolder, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), userDataFolder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KELMO_CLI), args);
    // Closing the write channel after the input lets the program see the end of its input.
    process.write(input);
    process.closeWriteChannel();
    // Allows up to five minutes for the run.
    EXPECT_TRUE(process.waitForFinished(300000)) << args.join(u' ').toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
