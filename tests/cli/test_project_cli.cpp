#include "core/IniFile.h"

#include "PictureFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

class SaveAsCliTest : public TempDirTest {
protected:
    struct Run {
        int exitCode = -1;
        QString err;
    };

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
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Not found: 1 original images\n") + path(QStringLiteral("pics/gone.jpg"))))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--drop-missing"))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    const Run run = saveAs(source, target, {QStringLiteral("--drop-missing")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    const kelmo::Utf16IniFile written(target);
    EXPECT_EQ(written.readString(QStringLiteral("Options"), QStringLiteral("cName"), {}), target);
    EXPECT_EQ(written.readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0), 1);
    EXPECT_EQ(written.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), {}), kept);
    EXPECT_EQ(written.readString(QStringLiteral("Descr"), QStringLiteral("Des0"), {}),
              QStringLiteral("0,\"picture 1\",\"\",16,12"));
    EXPECT_EQ(written.readInteger(QStringLiteral("MainPage"), QStringLiteral("col"), 0), 3);
    EXPECT_EQ(readBytes(source), sourceBytes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/new.bak"))));
}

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
        EXPECT_FALSE(QFileInfo::exists(target)) << c.name;
    }
}
