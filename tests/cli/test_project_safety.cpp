/*
 * Runs the command-line program against projects written with WriteProject. Refused runs must exit
 * with 1 and a precise message. SetUp makes three 40 by 30 photos and the projects folder;
 * savedProject() writes a project of them. Each test then damages that file, locks it, makes it
 * read-only or aims a verb at a dangerous folder before calling cli(). Some tests change
 * process-wide state (HOME, the working folder, permissions) and set it back right after the run
 * they need it for.
 */
#include "core/AlbumProject.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"
#include "core/ProjectLock.h"

#include "CliFixture.h"
#include "PictureFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

#include <unistd.h>

using namespace kelmo;

// kelmo-cli against the faults a user meets: originals on a drive that is not mounted, damaged and
// read-only project files, folders that hold other things, and two runs on one project at once.
// Whatever a run refuses, the project file keeps every byte.
class ProjectSafetyTest : public CliFixture {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs before any file is made.
        CliFixture::SetUp();
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            writePicture(path(QStringLiteral("photos/") + QLatin1String(name)), 40, 30);
        QDir().mkpath(projectsFolder());
    }

    // A project of the three photos with descriptions and EXIF texts, as a save writes it.
    QString savedProject(const QString &name)
    {
        // The album folder is albums/<name>/, so each project named here gets its own.
        AlbumProject album = makeProject(path(QStringLiteral("albums/") + name + u'/'),
                                         {path("photos/a.jpg"), path("photos/b.jpg"), path("photos/c.jpg")});
        for (ImageEntry &entry : album.images) {
            entry.exifText = QStringLiteral("EXIF of ") + entry.fileName;
            entry.descriptions =
                PictureDescriptions::fromLine(QStringLiteral(",\"about ") + entry.fileName + QStringLiteral("\",,,"));
        }
        const QString file = projectsFolder() + name + QStringLiteral(".dps");
        EXPECT_TRUE(WriteProject(album, file).ok());
        return file;
    }

    // Decodes the stored bytes, so the text of a file written by WriteProject can be edited and
    // written back.
    static QString text(const QString &file) { return DecodeTextFile(readBytes(file)); }
};

TEST_F(ProjectSafetyTest, RefusedRunsLeaveTheProjectFileByteForByte)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QString sound = text(file);
    const QString damaged = QStringLiteral("The project file is damaged:\n") + file + u'\n';
    QString cut = sound;
    // Keeps three characters of "Thumb2", so the file ends inside that key. Only Thumb0 and Thumb1
    // survive, giving "count is 3 but the file holds 2".
    cut.truncate(sound.indexOf(QStringLiteral("Thumb2")) + 3);
    const struct {
        const char *name;
        QByteArray bytes;
        QString message;
        bool renamePhotos; // the drive of the originals is not mounted
    } cases[] = {
        {"originals missing", utf16le(sound), QStringLiteral("There are no original images found,\nso your project is empty now"),
         true},
        {"count 0x3", utf16le(QString(sound).replace(QStringLiteral("Count=3"), QStringLiteral("Count=0x3"))),
         damaged + QStringLiteral("the picture count \"0x3\" is not a number"), false},
        {"negative count", utf16le(QString(sound).replace(QStringLiteral("Count=3"), QStringLiteral("Count=-5"))),
         damaged + QStringLiteral("the picture count -5 is below 0"), false},
        {"absurd count", utf16le(QString(sound).replace(QStringLiteral("Count=3"), QStringLiteral("Count=2147483647"))),
         damaged + QStringLiteral("the picture count is 2147483647 but the file holds 3 pictures"), false},
        {"truncated", utf16le(cut), damaged + QStringLiteral("the picture count is 3 but the file holds 2 pictures"), false},
        {"UTF-16 without its byte-order mark", utf16le(sound).mid(2), damaged + QStringLiteral("it holds no project sections"),
         false},
        {"random bytes", QByteArray("\x8e\x11\xfa\x00\x93[\x01\xc7\xff\x42\x00\x17", 12),
         damaged + QStringLiteral("it holds no project sections"), false},
    };
    for (const auto &c : cases) {
        // The case's bytes are written before any verb, and every verb must leave exactly them.
        writeBytes(file, c.bytes);
        if (c.renamePhotos) {
            ASSERT_TRUE(QDir().rename(path("photos"), path("unmounted")));
        }
        // Every verb here would write the project if it ran, so each must refuse before writing.
        for (const QStringList &verb : {QStringList{"create-all", file}, QStringList{"add-images", file, path("new.jpg")},
                                        QStringList{"update", file}, QStringList{"set-image-path", file, path("photos")}}) {
            // A real picture is made so the refusal can only come from the project.
            if (verb.first() == u"add-images")
                writePicture(path("new.jpg"), 20, 20);
            if (verb.first() == u"set-image-path" && c.renamePhotos)
                continue; // the repair of moved originals, which this verb is
            const CliRun run = cli(verb);
            EXPECT_EQ(run.exitCode, 1) << c.name << ", " << verb.first().toStdString();
            EXPECT_TRUE(run.err.contains(c.message))
                << c.name << ", " << verb.first().toStdString() << ": " << run.err.toStdString();
            EXPECT_EQ(readBytes(file), c.bytes) << c.name << ", " << verb.first().toStdString();
        }
        // Put back so the next case finds its photos.
        if (c.renamePhotos) {
            ASSERT_TRUE(QDir().rename(path("unmounted"), path("photos")));
        }
    }
}

TEST_F(ProjectSafetyTest, MissingOriginalsAreNamedAndDroppedOnlyOnRequest)
{
    const QString file = savedProject(QStringLiteral("trip"));
    ASSERT_TRUE(QFile::remove(path("photos/b.jpg")));
    const QByteArray before = readBytes(file);
    const CliRun refused = cli({"create-all", file});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Not found: 1 original images\n") + path("photos/b.jpg")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--drop-missing")));
    EXPECT_EQ(readBytes(file), before);
    EXPECT_FALSE(QFileInfo::exists(path("albums/trip/index.html"))) << "nothing was made either";

    const CliRun dropped = cli({"create-all", "--drop-missing", file});
    EXPECT_EQ(dropped.exitCode, 0) << dropped.err.toStdString();
    const Utf16IniFile saved(file);
    // b.jpg is dropped, so c.jpg moves to index 1 and keeps its description and 40 by 30 size.
    EXPECT_EQ(saved.readInteger("Thumbs", "Count", 0), 2);
    EXPECT_EQ(saved.readString("Thumbs", "Thumb1", {}), path("photos/c.jpg"));
    EXPECT_EQ(saved.readString("Descr", "Des1", {}), QStringLiteral("1,\"about c.jpg\",\"\",40,30"));
}

TEST_F(ProjectSafetyTest, ReadOnlyProjectFilesAndFoldersAreNotWrittenTo)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QByteArray before = readBytes(file);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(file, readOnly));
    // Compared after the run, so a save may not quietly change the mode either.
    const QFile::Permissions kept = QFile::permissions(file);
    const CliRun run = cli({"create-all", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Cannot save project\n") + file + QStringLiteral("\nthe file is read-only")))
        << run.err.toStdString();
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(QFile::permissions(file), kept);
    // Owner write is given back, so the folder test below fails only through the folder.
    ASSERT_TRUE(QFile::setPermissions(file, readOnly | QFile::WriteOwner));

    // Root ignores folder permissions, so the next check could not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    const QFile::Permissions folder = QFile::permissions(projectsFolder());
    // With no write right on the folder, nothing can be created or renamed in it, even though the
    // project file itself is writable.
    ASSERT_TRUE(QFile::setPermissions(projectsFolder(), QFile::ReadOwner | QFile::ExeOwner));
    const CliRun inReadOnlyFolder = cli({"create-all", file});
    // Restored right after the run and before the checks, so a failed expectation cannot leave the
    // folder locked.
    QFile::setPermissions(projectsFolder(), folder);
    EXPECT_EQ(inReadOnlyFolder.exitCode, 1);
    EXPECT_TRUE(inReadOnlyFolder.err.contains(QStringLiteral("Cannot save project"))) << inReadOnlyFolder.err.toStdString();
    EXPECT_EQ(readBytes(file), before);
}

TEST_F(ProjectSafetyTest, ASecondRunWaitsForTheLockAndNamesItsHolder)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QByteArray before = readBytes(file);
    {
        // Locked in this process, so the message must name this test's pid and host.
        QLockFile held(ProjectLockPath(file));
        ASSERT_TRUE(held.tryLock(0));
        const CliRun run = cli({"create-all", file});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("The project is in use by another run (process %1 on %2")
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(QSysInfo::machineHostName())))
            << run.err.toStdString();
        EXPECT_EQ(readBytes(file), before);
    }

    // A holder that died leaves its lock file; the next run takes it over.
    QProcess gone;
    // "true" exits at once, so its pid, read after it finishes, belongs to a process that has
    // ended.
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // A lock file in QLockFile's form of pid, application name and host, one per line, as a
    // crashed holder would leave it.
    writeBytes(ProjectLockPath(file),
               QByteArray::number(deadPid) + "\nkelmo-cli\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const CliRun after = cli({"create-all", file});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    // The run that takes over the stale lock also removes it when done.
    EXPECT_FALSE(QFileInfo::exists(ProjectLockPath(file)));
}

// create-all and add-images start together on one project. Whichever runs second must read what
// the first saved, not overwrite it.
TEST_F(ProjectSafetyTest, TwoRunsAtOnceLoseNoUpdate)
{
    const QString file = savedProject(QStringLiteral("trip"));
    writePicture(path("more/d.jpg"), 40, 30);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), userDataFolder());
    QProcess creating, adding;
    creating.setProcessEnvironment(env);
    adding.setProcessEnvironment(env);
    creating.start(QStringLiteral(KELMO_CLI), {QStringLiteral("create-all"), file});
    adding.start(QStringLiteral(KELMO_CLI), {QStringLiteral("add-images"), file, path("more/d.jpg")});
    ASSERT_TRUE(creating.waitForFinished(120000));
    ASSERT_TRUE(adding.waitForFinished(120000));
    const QString addErr = QString::fromUtf8(adding.readAllStandardError());
    EXPECT_EQ(creating.exitCode(), 0) << creating.readAllStandardError().toStdString();
    const Utf16IniFile saved(file);
    // If adding succeeded, d.jpg must be entry 3 and the count 4 whichever run finished last.
    if (adding.exitCode() == 0) {
        EXPECT_EQ(saved.readInteger("Thumbs", "Count", 0), 4);
        EXPECT_EQ(saved.readString("Thumbs", "Thumb3", {}), path("more/d.jpg"));
    } else {
        // Only when the other run held the lock for longer than the wait.
        EXPECT_TRUE(addErr.contains(QStringLiteral("The project is in use by another run"))) << addErr.toStdString();
        EXPECT_EQ(saved.readInteger("Thumbs", "Count", 0), 3);
    }
    // The EXIF text written with the project survives both runs.
    EXPECT_EQ(saved.readString("EXIF", "I0", {}).isEmpty(), false);
    EXPECT_FALSE(QFileInfo::exists(ProjectLockPath(file)));
}

TEST_F(ProjectSafetyTest, NewRefusesFoldersAndAsksBeforeBuildingOverSomething)
{
    // HOME is pointed at home/ann so the home-folder checks see that folder. It is set back after
    // the loop.
    const QByteArray oldHome = qgetenv("HOME");
    QDir().mkpath(path("home/ann"));
    qputenv("HOME", path("home/ann").toLocal8Bit());
    const QString dataFolder = userDataFolder() + QStringLiteral("/Tarvel/Kelmo/");
    // Ends in --album, so each case appends only the folder. An empty folder gives the "No folder
    // was given" message.
    const QStringList newTrip = {"new", "--photos", path("photos"), "--project", "trip", "--album"};
    const struct {
        QString album;
        QString message;
    } refused[] = {
        {QString(), QStringLiteral("No folder was given for --album")},
        {path("home/ann"), QStringLiteral("\nit is your home folder")},
        {path("home"), QStringLiteral("\nit holds your home folder")},
        {dataFolder, QStringLiteral("\nit is Kelmo's data folder")},
        {projectsFolder(), QStringLiteral("\nit is Kelmo's projects folder")},
        {userDataFolder(), QStringLiteral("\nit holds Kelmo's data folder")},
        {path("notes.txt"), QStringLiteral("\n") + path("notes.txt") + QStringLiteral(" is not a folder")},
        {path("notes.txt/album"), QStringLiteral("\n") + path("notes.txt") + QStringLiteral(" is not a folder")},
    };
    writeBytes(path("notes.txt"), "the user's");
    for (const auto &c : refused) {
        const CliRun run = cli(newTrip + QStringList{c.album});
        EXPECT_EQ(run.exitCode, 1) << c.album.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // No refused case may make the project file or any album folder in the home folder.
        EXPECT_FALSE(QFileInfo::exists(projectsFolder() + QStringLiteral("trip.dps")));
        EXPECT_FALSE(QFileInfo::exists(path("home/ann/images")));
    }
    qputenv("HOME", oldHome);

    // A folder holding other files: asked, so declined; "--force" builds beside them.
    writeBytes(path("web/notes.txt"), "mine");
    const CliRun declined = cli(newTrip + QStringList{path("web")});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains(QStringLiteral("Folder is NOT empty"))) << declined.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("web/index.html")));
    ASSERT_EQ(cli(newTrip + QStringList{path("web"), "--force"}).exitCode, 0);
    // Building beside other files leaves them untouched.
    EXPECT_EQ(readBytes(path("web/notes.txt")), QByteArray("mine"));

    // The project of the same name is replaced only with "--force"; the album folder is asked no more.
    const QString project = projectsFolder() + QStringLiteral("trip.dps");
    const QByteArray first = readBytes(project);
    const CliRun again = cli(newTrip + QStringList{path("web")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("A project of this name exists already:\n") + project))
        << again.err.toStdString();
    EXPECT_EQ(readBytes(project), first);
    EXPECT_EQ(cli(newTrip + QStringList{path("web"), "--force"}).exitCode, 0);

    // A relative folder is taken against the working folder, as the message says.
    const QString cwd = QDir::currentPath();
    // path("") is the test's root, so "rel/web" means path("rel/web"). The working folder is
    // restored straight after the run.
    ASSERT_TRUE(QDir::setCurrent(path("")));
    const CliRun relative = cli({"new", "--photos", "photos", "--project", "rel", "--album", "rel/web"});
    QDir::setCurrent(cwd);
    EXPECT_EQ(relative.exitCode, 0) << relative.err.toStdString();
    EXPECT_TRUE(relative.err.contains(QStringLiteral("--album rel/web is taken as ") + path("rel/web")))
        << relative.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("rel/web/index.html")).isFile());
}

// save-as refuses to write over a file that is not a project, even a picture. Over another project
// with --force, it writes a whole new file with no sections kept from the old one.
TEST_F(ProjectSafetyTest, SaveAsWritesOnlyOverProjects)
{
    const QString file = savedProject(QStringLiteral("trip"));
    writePicture(path("photo.jpg"), 20, 20);
    const QByteArray photo = readBytes(path("photo.jpg"));
    const CliRun ontoPhoto = cli({"save-as", file, path("photo.jpg")});
    EXPECT_EQ(ontoPhoto.exitCode, 1);
    EXPECT_TRUE(ontoPhoto.err.contains(QStringLiteral("the file is not a Kelmo project"))) << ontoPhoto.err.toStdString();
    EXPECT_EQ(readBytes(path("photo.jpg")), photo);

    const QString other = savedProject(QStringLiteral("other"));
    {
        // Scoped, so ini is gone before the run reads the file.
        Utf16IniFile ini(other);
        ini.writeString(QStringLiteral("Mine"), QStringLiteral("keep"), QStringLiteral("me"));
    }
    ASSERT_EQ(cli({"save-as", file, other, "--force"}).exitCode, 0);
    EXPECT_FALSE(Utf16IniFile(other).hasSection(QStringLiteral("Mine"))) << "a save is never merged into what was there";
    EXPECT_EQ(Utf16IniFile(other).readString("Options", "aMap", {}), path("albums/trip/"));
}

TEST_F(ProjectSafetyTest, ARunRemovesTheTemporaryFilesOfAKilledOne)
{
    const QString file = savedProject(QStringLiteral("trip"));
    // Names of the program's own temporary form inside the album folders, which a run deletes. The
    // names in the other list differ in their suffix, lack a number part or a name before it, or
    // lie outside the album, so they must stay.
    const QStringList ours = {"albums/trip/thumbs/th_a.jpg.kelmo-2718281-3.tmp", "albums/trip/images/a.jpg.kelmo-1-0.tmp"};
    const QStringList theirs = {"albums/trip/notes.kelmo.tmp", "albums/trip/images/a.jpg.kelmo-1-0.tmp.keep",
                                "albums/trip/thumbs/.kelmo-x-1.tmp", "photos/a.jpg.kelmo-5-5.tmp"};
    for (const QString &name : ours + theirs)
        writeBytes(path(name), "left over");
    // Even create-css, which writes only the stylesheet, clears the left-over temporary files
    // first.
    ASSERT_EQ(cli({"create-css", file}).exitCode, 0);
    for (const QString &name : ours)
        EXPECT_FALSE(QFileInfo::exists(path(name))) << name.toStdString();
    for (const QString &name : theirs)
        EXPECT_TRUE(QFileInfo::exists(path(name))) << name.toStdString();
}
