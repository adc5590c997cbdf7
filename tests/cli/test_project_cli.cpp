/*
 * Tests the save-as verb of the command-line program, started as a separate process, against
 * project files written here by hand as UTF-16LE INI text. Each test builds a source with
 * project(), runs saveAs() with a target and options, and checks the exit code, the standard error
 * text, and what the target and source hold afterwards. The cases cover originals that are gone,
 * projects that cannot be saved at all, damaged sources read as far as they go, and targets that
 * exist already.
 */
#include "core/IniFile.h"

#include "PictureFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

class SaveAsCliTest : public TempDirTest {
protected:
    // Exit code and standard error of one run.
    struct Run {
        int exitCode = -1;
        QString err;
    };

    // Starts the program named by KELMO_CLI as "save-as source target" plus options. XDG_DATA_HOME
    // points at the test's user data folder, so the run's data folder is resolved there and not in
    // the user's home. The test fails if the run takes more than 60 seconds.
    Run saveAs(const QString &source, const QString &target, const QStringList &options = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), userDataFolder());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELMO_CLI), QStringList{QStringLiteral("save-as"), source, target} + options);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // Writes a project whose aMap, tMap and iMap name album folders that are made first, so they
    // exist. Lines end in CRLF and the text is stored as UTF-16LE. For pictures {x, y} it writes
    // Count=2, Thumb0=x, Thumb1=y, Des0=0,"picture 0","",, and Des1=1,"picture 1","",, with the
    // last two fields left empty.
    QString project(const QString &name, const QStringList &pictures)
    {
        QDir().mkpath(path(QStringLiteral("album")));
        QDir().mkpath(path(QStringLiteral("album/thumbs")));
        QDir().mkpath(path(QStringLiteral("album/images")));
        QString text = QStringLiteral("[Options]\r\naMap=") + path(QStringLiteral("album/")) + QStringLiteral("\r\ntMap=") +
            path(QStringLiteral("album/thumbs/")) + QStringLiteral("\r\niMap=") + path(QStringLiteral("album/images/")) +
            QStringLiteral("\r\n[Thumbs]\r\nCount=") + QString::number(pictures.size()) + QStringLiteral("\r\n");
        for (int i = 0; i < pictures.size(); ++i)
            text += QStringLiteral("Thumb%1=%2\r\n").arg(i).arg(pictures[i]);
        text += QStringLiteral("[Descr]\r\n");
        for (int i = 0; i < pictures.size(); ++i)
            text += QStringLiteral("Des%1=%1,\"picture %1\",\"\",,\r\n").arg(i);
        text += QStringLiteral("[MainPage]\r\ncol=3\r\n");
        const QString file = path(name);
        writeBytes(file, utf16le(text));
        return file;
    }
};

// With one of two originals gone, a run without --drop-missing names the lost file and writes
// nothing. With the option, only the kept picture is saved, renumbered to index 0.
TEST_F(SaveAsCliTest, WritesTheLoadedProjectToTheNewFile)
{
    const QString kept = path(QStringLiteral("pics/kept.jpg"));
    writePicture(kept, 16, 12);
    const QString source = project(QStringLiteral("source.dps"), {path(QStringLiteral("pics/gone.jpg")), kept});
    const QByteArray sourceBytes = readBytes(source);
    const QString target = path(QStringLiteral("out/new.dps"));
    QDir().mkpath(path(QStringLiteral("out")));

    const Run refused = saveAs(source, target);
    EXPECT_EQ(refused.exitCode, 1);
    // The message gives the count of missing originals and then their paths.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Not found: 1 original images\n") + path(QStringLiteral("pics/gone.jpg"))))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--drop-missing"))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    const Run run = saveAs(source, target, {QStringLiteral("--drop-missing")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    // cName is set to the target path, so the new file names itself rather than the source.
    const kelmo::Utf16IniFile written(target);
    EXPECT_EQ(written.readString(QStringLiteral("Options"), QStringLiteral("cName"), {}), target);
    EXPECT_EQ(written.readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0), 1);
    EXPECT_EQ(written.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), {}), kept);
    // Des0 now holds former entry 1's text, "picture 1". The two empty size fields of the source
    // are filled with the picture's 16 by 12.
    EXPECT_EQ(written.readString(QStringLiteral("Descr"), QStringLiteral("Des0"), {}),
              QStringLiteral("0,\"picture 1\",\"\",16,12"));
    EXPECT_EQ(written.readInteger(QStringLiteral("MainPage"), QStringLiteral("col"), 0), 3);
    // The source keeps every byte. No .bak is made, since nothing stood at the target before.
    EXPECT_EQ(readBytes(source), sourceBytes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/new.bak"))));
}

// Each case must fail with exit code 1 and its message, and must never create new.dps.
TEST_F(SaveAsCliTest, FailsWithTheMessageWhenNothingCanBeSaved)
{
    const QString target = path(QStringLiteral("new.dps"));
    const struct {
        const char *name;
        QString source;
        QString target;
        const char *message;
    } cases[] = {
        {"no pictures", project(QStringLiteral("empty.dps"), {}), target, "No Thumbs in Project, Select Images again"},
        {"every original gone", project(QStringLiteral("gone.dps"), {path(QStringLiteral("gone.jpg"))}), target,
         "There are no original images found,"},
        {"no such project", path(QStringLiteral("missing.dps")), target, "Cannot open file:"},
        {"target cannot be written", project(QStringLiteral("self.dps"), {path(QStringLiteral("self.dps"))}),
         path(QStringLiteral("self.dps/new.dps")), "Cannot save project"},
    };
    for (const auto &c : cases) {
        const Run run = saveAs(c.source, c.target);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << c.name << ": " << run.err.toStdString();
        // new.dps is checked even in the case whose target is elsewhere.
        EXPECT_FALSE(QFileInfo::exists(target)) << c.name;
    }
}

// A file that cannot be fully trusted is saved into a new one as far as it reads; only an entry that
// could not be read makes the run fail. Entries missing from the description sections are normal.
TEST_F(SaveAsCliTest, SavesWhatADamagedProjectHoldsIntoANewFile)
{
    QStringList photos;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        photos << path(QStringLiteral("pics/") + QLatin1String(name));
        writePicture(photos.back(), 16, 12);
    }
    const QString source = project(QStringLiteral("source.dps"), photos);
    // The decoded text of the intact project; each case below edits a copy of it.
    const QString sound = kelmo::DecodeTextFile(readBytes(source));
    const QString target = path(QStringLiteral("out/new.dps"));
    QDir().mkpath(path(QStringLiteral("out")));
    const QString damaged = QStringLiteral("The project file is damaged:\n") + source + u'\n';
    const struct {
        const char *name;
        QString text;
        QString damage; // empty: a sound file
        int exitCode;
        // The expected report of unread entries; empty when every entry was read.
        QString unread;
    } cases[] = {
        {"a description missing", QString(sound).remove(QStringLiteral("Des2=2,\"picture 2\",\"\",,\r\n")), {}, 0, {}},
        {"count not a number",
         QString(sound).replace(QStringLiteral("Count=3"), QStringLiteral("Count=abc")),
         QStringLiteral("the picture count \"abc\" is not a number"),
         0,
         {}},
        {"negative count",
         QString(sound).replace(QStringLiteral("Count=3"), QStringLiteral("Count=-5")),
         QStringLiteral("the picture count -5 is below 0"),
         0,
         {}},
        {"count beyond the entries",
         QString(sound).replace(QStringLiteral("Count=3"), QStringLiteral("Count=9")),
         QStringLiteral("the picture count is 9 but the file holds 3 pictures"),
         0,
         {}},
        {"cut in a description", sound.left(sound.indexOf(QStringLiteral("Des2=")) + 10),
         QStringLiteral("the file ends in the middle of a line: it was cut short"), 1,
         QStringLiteral("These picture entries of the project file could not be read:\n") + source +
             QStringLiteral("\n[Descr] Des2=2,\"pi")},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = utf16le(c.text);
        writeBytes(source, bytes);
        // Removed first, so each case checks a file written by its own run.
        QFile::remove(target);
        const Run run = saveAs(source, target);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        if (c.damage.isEmpty()) {
            EXPECT_FALSE(run.err.contains(QStringLiteral("damaged"))) << c.name << ": " << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.contains(damaged + c.damage)) << c.name << ": " << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("What could be read of the damaged project was saved to:\n") + target))
                << c.name << ": " << run.err.toStdString();
        }
        // The report of unread entries appears exactly when a case expects one. The check on the
        // next line always holds for an empty expectation.
        EXPECT_EQ(run.err.contains(QStringLiteral("could not be read")), !c.unread.isEmpty()) << c.name;
        EXPECT_TRUE(run.err.contains(c.unread)) << c.name << ": " << run.err.toStdString();
        const kelmo::Utf16IniFile written(target);
        // Every case, the bad counts included, saves all three pictures. Even the cut file keeps
        // Thumb2 and the whole of Des1.
        EXPECT_EQ(written.readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0), 3) << c.name;
        EXPECT_EQ(written.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb2"), {}), photos[2]) << c.name;
        EXPECT_TRUE(written.readString(QStringLiteral("Descr"), QStringLiteral("Des1"), {})
                        .startsWith(QStringLiteral("1,\"picture 1\",")))
            << c.name;
        // save-as never rewrites the damaged source.
        EXPECT_EQ(readBytes(source), bytes) << c.name;
    }

    // Saved over itself, a damaged file would lose what could not be read.
    const Run overItself = saveAs(source, source, {QStringLiteral("--force")});
    EXPECT_EQ(overItself.exitCode, 1);
    EXPECT_TRUE(overItself.err.contains(QStringLiteral("The damaged project file is left as it is")))
        << overItself.err.toStdString();
    EXPECT_EQ(readBytes(source), utf16le(cases[4].text));
}

// An existing other project is replaced only with --force and is then kept as other.bak. Saving a
// project onto its own file acts like Save and makes source.bak.
TEST_F(SaveAsCliTest, ReplacesAnotherProjectOnlyWithForceKeepingItAsTheBackup)
{
    const QString kept = path(QStringLiteral("pics/kept.jpg"));
    writePicture(kept, 16, 12);
    const QString source = project(QStringLiteral("source.dps"), {kept});
    // Two entries, so a Count of 1 after the forced save shows the source's content replaced it.
    const QString other = project(QStringLiteral("other.dps"), {kept, kept});
    const QByteArray otherBytes = readBytes(other);

    const Run refused = saveAs(source, other);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("A file of this name exists already:\n") + other +
                                     QStringLiteral("\nRun again with --force to replace it; it is then kept as ") +
                                     path(QStringLiteral("other.bak"))))
        << refused.err.toStdString();
    EXPECT_EQ(readBytes(other), otherBytes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("other.bak"))));

    const Run forced = saveAs(source, other, {QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(kelmo::Utf16IniFile(other).readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0), 1);
    EXPECT_EQ(readBytes(path(QStringLiteral("other.bak"))), otherBytes);

    // The project's own file is saved as by Save.
    const QByteArray sourceBytes = readBytes(source);
    EXPECT_EQ(saveAs(source, source).exitCode, 0);
    EXPECT_EQ(readBytes(path(QStringLiteral("source.bak"))), sourceBytes);
}
