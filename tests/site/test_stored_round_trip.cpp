/*
 * Checks that reading a stored file and writing it back to the same path reproduces the stored
 * bytes exactly. It covers the program settings file, a project file with three styles of
 * description lines, and every shipped theme. The helpers load fixtures from the KELMO_FIXTURES
 * folder, rebuild the project fixture so its folder paths point into the test's temporary folder,
 * and give value rules that accept any font. Each test first copies the stored bytes into the
 * temporary folder, so writing back never touches the fixture or the shipped files.
 */
#include "core/ProgramSettings.h"
#include "core/ProjectFile.h"
#include "site/ThemeFile.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>

using namespace kelmo;

// Every settings, project and theme file the tests hold, read and written back where it was read
// from: the bytes stay as they were, whatever unusual values the file holds.
class StoredRoundTripTest : public TempDirTest {
protected:
    // A missing or empty fixture fails the current test, naming the fixture, but the bytes are
    // still returned so the caller carries on.
    static QByteArray fixture(const char *name)
    {
        const QByteArray bytes = readBytes(QStringLiteral(KELMO_FIXTURES "/") + QLatin1String(name));
        EXPECT_FALSE(bytes.isEmpty()) << name;
        return bytes;
    }

    // Any font is installed, so that a theme's fonts are taken as stored.
    ValueRules rules() const
    {
        ValueRules rules;
        // The data folder lives inside the temporary folder, like every other path the project and
        // theme tests use.
        rules.dataFolder = path(QStringLiteral("data/"));
        rules.isFontInstalled = [](const QString &) { return true; };
        rules.navigationSetCount = 8;
        return rules;
    }

    // The project fixture with its folders and originals in the temporary folder, its Descr lines
    // replaced by the given ones.
    QByteArray projectBytes(const QString &file, const QString &descriptions)
    {
        // The fixture is edited as text and only converted to its stored form at the end.
        QString text = QString::fromUtf8(fixture("project/from-scratch.txt"));
        text.replace(QLatin1String("$FILE"), file);
        text.replace(QLatin1String("/albums/summer/"), path(QStringLiteral("album/")));
        text.replace(QLatin1String("/photos/"), path(QStringLiteral("photos/")));
        // The fixture must hold a "[Descr]" line before an "[EXIF]" line. Everything from the
        // first up to the second is swapped for the given description lines.
        const qsizetype from = text.indexOf(QLatin1String("[Descr]\n"));
        const qsizetype to = text.indexOf(QLatin1String("[EXIF]\n"));
        text.replace(from, to - from, QStringLiteral("[Descr]\n") + descriptions);
        // Line ends become CRLF only after the substitutions, so the description lines passed in
        // with plain "\n" get them too. The result is encoded as UTF-16LE, the form the round trip
        // is compared against.
        text.replace(u'\n', QLatin1String("\r\n"));
        return utf16le(text);
    }
};

TEST_F(StoredRoundTripTest, SettingsFileWithEveryKey)
{
    const QByteArray stored = fixture("settings/every-key.ini");
    const QString file = path(QStringLiteral("Kelmo.ini"));
    writeBytes(file, stored);
    ProgramSettings settings;
    ReadMainSettings(settings, file);

    EXPECT_EQ(settings.sidePanelPlace, SidePanelPlace(7)) << "a choice no entry names is kept";
    EXPECT_EQ(settings.doubleClickAction, DoubleClickAction::ExternalProgram);
    EXPECT_EQ(settings.lastProject, QString()) << "an empty value is not \"[none]\"";
    EXPECT_EQ(settings.externalBrowser, QString());
    EXPECT_EQ(settings.externalEditor, QStringLiteral("/opt/edit it/run"));
    EXPECT_EQ(settings.themeFile, std::nullopt);
    EXPECT_EQ(settings.workspaceBackgroundColour, UiColor{0x808000});
    EXPECT_EQ(settings.workspaceSelectionColour, UiColor{0x332211});
    EXPECT_EQ(settings.captionColour, UiColor{0xFFFFFFFF});
    EXPECT_EQ(settings.indexBaseColour, UiColor{0x0000FF});
    // An empty entry and a path literally named "[none]" both stay in the recent list as read.
    EXPECT_EQ(settings.recentProjects, (QStringList{"/projects/Summer.dps", "", "/projects/[none].dps"}));

    // Written to the path it was read from, the output must equal the fixture byte for byte.
    ASSERT_TRUE(WriteMainSettings(settings, file).ok());
    EXPECT_EQ(readBytes(file), stored);
}

TEST_F(StoredRoundTripTest, ProjectFiles)
{
    const struct {
        const char *what;
        const char *descriptions;
    } cases[] = {
        {"as Kelmo writes them", "Des0=0,\"p0\",\"\",,\nDes1=1,\"p1\",\"\",,\n"},
        {"lines of other writers", "Des0=,,\nDes1=3 , \"a,b\" ,x\"y,12,,extra\n"},
        {"descriptions with quotes and breaks", "Des0=1,\"say \"\"hi\"\"\",\"one<br>two\",800,600\nDes1=0,\"\n"},
    };
    // The project's folders and both originals must exist for LoadProject to report it loaded with
    // two images. The originals hold text, not picture data.
    QDir().mkpath(path(QStringLiteral("album/thumbs")));
    QDir().mkpath(path(QStringLiteral("album/images")));
    QDir().mkpath(path(QStringLiteral("data")));
    for (const char *original : {"photos/p0.jpg", "photos/p1.jpg"})
        writeBytes(path(QLatin1String(original)), "not decoded");
    const QString file = path(QStringLiteral("summer.dps"));
    // Each case rewrites the same summer.dps. An ASSERT failure ends the whole test, so later
    // cases go unchecked.
    for (const auto &c : cases) {
        const QByteArray stored = projectBytes(file, QString::fromUtf8(c.descriptions));
        writeBytes(file, stored);
        AlbumProject project;
        ScriptedPrompts prompts;
        const LoadResult loaded = LoadProject(project, file, rules(), prompts);
        ASSERT_TRUE(loaded.loaded) << c.what;
        ASSERT_EQ(project.images.size(), 2u) << c.what;
        ASSERT_TRUE(WriteProject(project, file).ok()) << c.what;
        EXPECT_EQ(readBytes(file), stored) << c.what;
    }
}

TEST_F(StoredRoundTripTest, ShippedThemeFiles)
{
    // Shipped themes are found relative to the fixture folder. An empty list fails at once, so the
    // loop cannot pass by checking nothing.
    const QDir themes(QStringLiteral(KELMO_FIXTURES "/../../data/themes"));
    const QStringList names = themes.entryList({QStringLiteral("*.dtf")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        const QByteArray stored = readBytes(themes.filePath(name));
        // Each theme is copied into the temporary folder under its own name and rewritten there.
        const QString file = path(name);
        writeBytes(file, stored);
        StyleSettings style;
        ReadThemeFile(style, file, rules());
        ASSERT_TRUE(WriteThemeFile(style, file).ok()) << name.toStdString();
        EXPECT_EQ(readBytes(file), stored) << name.toStdString();
    }
}
