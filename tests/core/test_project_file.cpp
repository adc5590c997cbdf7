/*
 * Tests saving and loading album projects. WriteProject writes an AlbumProject as UTF-16LE ini
 * text. LoadProject reads a file back into an AlbumProject, applies each stored value through
 * ValueRules and reports problems and progress through ScriptedPrompts. The fixture gives every
 * load an existing album folder, a data folder and a font check that knows two families, and
 * builds project texts whose pictures carry numbered Thumbs, Descr, EXIF and ImName keys. The
 * tests cover round trips, the fixed file layout, reads in each encoding, the rules that repair or
 * refuse stored values, and the messages and state a load ends in for damaged, cut or empty files.
 */
#include "core/IniFile.h"
#include "core/ProjectFile.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

using namespace kelmo;

namespace {

QString decoded(const QByteArray &bytes)
{
    // Turns written bytes into text by their byte-order mark, so tests can search and compare the
    // file as a string.
    return DecodeTextFile(bytes);
}

}

class ProjectFileTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(album());
        QDir().mkpath(dataFolder());
        rules.dataFolder = dataFolder();
        // Only these two families count as installed, so any other stored font is refused and the
        // family in effect stays.
        rules.isFontInstalled = [](const QString &family) {
            return family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
                family.compare(QLatin1String("DejaVu Sans"), Qt::CaseInsensitive) == 0;
        };
        // With three navigation button sets, stored set numbers 0 to 2 are kept and 3 is refused.
        rules.navigationSetCount = 3;
    }

    QString album() const { return path(QStringLiteral("album")) + u'/'; }
    QString dataFolder() const { return path(QStringLiteral("data")) + u'/'; }
    QString projectFile() const { return path(QStringLiteral("album.dps")); }

    QString picture(const QString &name) const
    {
        // Each picture is a real one-byte file, so the load's existence check finds it; a path
        // that is never written counts as a missing original.
        const QString file = path(QStringLiteral("pics/") + name);
        writeBytes(file, QByteArray("x"));
        return file;
    }

    // A project file text: an existing album folder, the given pictures (missing ones allowed) and
    // any further lines.
    QString projectText(const QStringList &pictures, const QString &more = {}) const
    {
        QString text = QStringLiteral("[Options]\r\naMap=") + album() + QStringLiteral("\r\n[Thumbs]\r\nCount=") +
            QString::number(pictures.size()) + QStringLiteral("\r\n");
        for (int i = 0; i < pictures.size(); ++i)
            text += QStringLiteral("Thumb%1=%2\r\n").arg(i).arg(pictures[i]);
        text += QStringLiteral("[Descr]\r\n");
        for (int i = 0; i < pictures.size(); ++i)
            text += QStringLiteral("Des%1=%1,\"short %1\",\"long %1\",80%1,60%1\r\n").arg(i);
        text += QStringLiteral("[EXIF]\r\n");
        for (int i = 0; i < pictures.size(); ++i)
            text += QStringLiteral("I%1=exif %1\r\n").arg(i);
        text += QStringLiteral("[ImName]\r\n");
        for (int i = 0; i < pictures.size(); ++i)
            text += QStringLiteral("In%1=web%1.jpg\r\n").arg(i);
        return text + more;
    }

    // Writes the bytes as the project file and loads it into the fixture's project; the QString
    // overload stores the text as UTF-16LE first.
    LoadResult load(const QByteArray &bytes)
    {
        writeBytes(projectFile(), bytes);
        return LoadProject(project, projectFile(), rules, prompts);
    }
    LoadResult load(const QString &text) { return load(utf16le(text)); }

    AlbumProject project;
    ScriptedPrompts prompts;
    ValueRules rules;
};

TEST_F(ProjectFileTest, WrittenProjectLoadsToTheSameState)
{
    AlbumProject written;
    written.style.setText(keys::albumFolder, album());
    written.style.setText(keys::thumbnailsFolder, album() + QStringLiteral("thumbs/"));
    written.style.setText(keys::collectorFolder, path(QStringLiteral("collect/")));
    written.style.setInteger(keys::thumbnailMaxSize, 240);
    written.style.setFlag(keys::resizeImages, false);
    written.style.setText(keys::sortedBy, QStringLiteral("Sorted by Name"));
    written.style.setText(keys::indexBackgroundColour, QStringLiteral("#102030"));
    written.style.setText(keys::indexTitle, QStringLiteral("Ærø, 東京 & <b>more</b>"));
    written.style.setText(keys::cellBackgroundImage, picture(QStringLiteral("cell.png")));
    written.style.setInteger(keys::indexBackgroundPosition, -1);
    written.style.setText(keys::photoFont, QStringLiteral("DejaVu Sans"));
    written.style.setInteger(keys::navigationButtonSet, 2);
    written.style.setFlag(keys::copyrightOnAllPages, false);
    setChoice(written.style, keys::extraCodePlace, ExtraPlace::Start);
    // The empty line in the middle must survive the round trip as an empty entry.
    written.extraLines = {QStringLiteral("<p>one</p>"), QString(), QStringLiteral("three")};
    for (const QString &name : {QStringLiteral("b.jpg"), QStringLiteral("a b.png"), QStringLiteral("c.JPG")}) {
        ImageEntry entry;
        entry.originalPath = picture(name);
        entry.fileName = name;
        // The thumbnail path is derived from the original in the same way a load does, so the
        // loaded entry compares equal.
        entry.thumbnailPath = written.thumbnailPathFor(entry.originalPath);
        entry.descriptions = PictureDescriptions(int(written.images.size()), name, QStringLiteral("a<br>b"), {}, {});
        entry.exifText = QStringLiteral("Date: 2020<br>Model: X");
        entry.webImageName = QStringLiteral("web_") + name;
        written.images.push_back(entry);
    }
    // The state starts as a modified project with no file. A successful write points it at the
    // file and clears the modified flag.
    written.state.set(QStringLiteral("[none]"), true);

    const FileResult result = WriteProject(written, projectFile());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(written.state.path(), projectFile());
    EXPECT_FALSE(written.state.isModified());

    const LoadResult loaded = LoadProject(project, projectFile(), rules, prompts);
    EXPECT_TRUE(loaded.loaded);
    EXPECT_FALSE(loaded.webImagesOutdated);
    EXPECT_TRUE(loaded.themeFile.isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(project.style == written.style);
    EXPECT_EQ(project.images, written.images);
    EXPECT_EQ(project.extraLines, written.extraLines);
    // The load remembers the folder of the pictures, with a trailing slash.
    EXPECT_EQ(project.lastPictureFolder, path(QStringLiteral("pics")) + u'/');
    EXPECT_EQ(project.state.path(), projectFile());
    EXPECT_FALSE(project.state.isModified());
    EXPECT_FALSE(project.loading);
    // The load pumps events at least three times, shows its status text once and clears it, all
    // inside a single busy level.
    EXPECT_GE(prompts.pumps, 3);
    EXPECT_EQ(prompts.statusTexts, (QStringList{QStringLiteral("loading project ..."), QString()}));
    EXPECT_EQ(prompts.busyDepth, 0);
    EXPECT_EQ(prompts.maxBusyDepth, 1);
}

// The layout of a file written from scratch: section order, key order, spellings, UTF-16LE + CR LF.
TEST_F(ProjectFileTest, FileWrittenFromScratchHasTheFixedLayout)
{
    AlbumProject written;
    written.style.setText(keys::albumFolder, QStringLiteral("/albums/summer/"));
    written.style.setText(keys::thumbnailsFolder, QStringLiteral("/albums/summer/thumbs/"));
    written.style.setText(keys::imagesFolder, QStringLiteral("/albums/summer/images/"));
    written.style.setText(keys::collectorFolder, QStringLiteral("/albums/summer/"));
    written.extraLines = {QStringLiteral("<p>hello</p>")};
    for (int i = 0; i < 2; ++i) {
        ImageEntry entry;
        entry.originalPath = QStringLiteral("/photos/p%1.jpg").arg(i);
        entry.descriptions = PictureDescriptions(i, QStringLiteral("p%1").arg(i), {}, {}, {});
        entry.webImageName = QStringLiteral("p%1.jpg").arg(i);
        written.images.push_back(entry);
    }
    const QString file = path(QStringLiteral("new.dps"));
    ASSERT_TRUE(WriteProject(written, file).ok());

    const QByteArray bytes = readBytes(file);
    // The file opens with the UTF-16LE byte-order mark.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    QString text = decoded(bytes);
    // Equal counts of CR LF and LF mean there is no bare LF anywhere.
    EXPECT_EQ(text.count(QLatin1String("\r\n")), text.count(u'\n')) << "every line ends in CR LF";
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The file's own path is swapped for a placeholder so the expected text does not depend on the
    // temporary folder.
    text.replace(file, QLatin1String("$FILE"));
    const QString expected = QString::fromUtf8(readBytes(QStringLiteral(KELMO_FIXTURES "/project/from-scratch.txt")));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(text, expected);
}

TEST_F(ProjectFileTest, SaveWritesTheFileAfreshAndTheSameBytesEveryTime)
{
    const QString pictureA = picture(QStringLiteral("a.jpg"));
    // The old file holds sections out of order, a repeated Options section, an unknown section,
    // unknown keys, a repeated key, ImName keys for three pictures and a Thumb5 beyond Count=1.
    const QString old = QStringLiteral("[ImName]\r\nIn0=old0.jpg\r\nIn1=old1.jpg\r\nIn2=old2.jpg\r\n"
                                       "[Options]\r\naMap=") +
        album() +
        QStringLiteral("\r\nstale=1\r\n"
                       "[Mine]\r\nkeep=me\r\n"
                       "[mainpage]\r\ncol=7\r\nforeign=yes\r\ncol=9\r\n"
                       "[Thumbs]\r\nCount=1\r\nThumb0=") +
        pictureA +
        QStringLiteral("\r\nThumb5=/gone.jpg\r\n"
                       "[Options]\r\naMap=/second/\r\n");
    ASSERT_TRUE(load(old).loaded);
    EXPECT_EQ(project.style.integer(keys::indexColumns), 7) << "the first of repeated keys counts";
    project.images[0].webImageName = QStringLiteral("new0.jpg");
    // The save writes the file from scratch. Unknown sections and keys are dropped, keys past the
    // picture count disappear, and only the first Options section was read.
    ASSERT_TRUE(WriteProject(project, projectFile()).ok());

    const Utf16IniFile ini(projectFile());
    EXPECT_FALSE(ini.hasSection(QStringLiteral("Mine")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("MainPage"), QStringLiteral("foreign")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Options"), QStringLiteral("stale")));
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("Thumbs")), (QStringList{QStringLiteral("Count"), QStringLiteral("Thumb0")}));
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("Descr")), QStringList{QStringLiteral("Des0")});
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("ImName")), QStringList{QStringLiteral("In0")});
    EXPECT_EQ(ini.readString(QStringLiteral("ImName"), QStringLiteral("In0"), {}), QStringLiteral("new0.jpg"));

    const QString text = decoded(readBytes(projectFile()));
    EXPECT_EQ(text.count(QLatin1String("[Options]")), 1);
    EXPECT_TRUE(text.startsWith(QLatin1String("[Options]\r\n"))) << "a file is written in the order of a new one";

    // Loading the saved file and saving it again must give the same bytes.
    const QByteArray first = readBytes(projectFile());
    AlbumProject again;
    ASSERT_TRUE(LoadProject(again, projectFile(), rules, prompts).loaded);
    ASSERT_TRUE(WriteProject(again, projectFile()).ok());
    EXPECT_EQ(readBytes(projectFile()), first);
}

// A project saved before these values existed reads what a missing key gives and keeps its bytes
// when saved; a value set is written and read back.
TEST_F(ProjectFileTest, LaterValuesAreWrittenOnlyWhileSet)
{
    // Each row pairs a style key with its key in the Screens section and a value that differs from
    // what an absent key gives.
    const struct {
        StyleKey key;
        const char *stored;
        const char *set;
    } values[] = {
        {keys::hideFileNameCaptions, "hideNameCaptions", "1"},
        {keys::footerWithoutLink, "plainFooter", "1"},
        {keys::photoViewer, "viewer", "1"},
        {keys::slideshowSeconds, "slideshow", "9"},
        {keys::albumAddress, "albumUrl", "https://photos.example.org/walk/"},
    };
    // The Screens section holds only an unrelated key, so none of the listed keys is present at
    // the start.
    ASSERT_TRUE(load(projectText({picture(QStringLiteral("a.jpg"))}, QStringLiteral("[Screens]\r\nupright=1\r\n"))).loaded);
    ASSERT_TRUE(WriteProject(project, projectFile()).ok());
    const QByteArray before = readBytes(projectFile());
    for (const auto &v : values) {
        SCOPED_TRACE(v.stored);
        // This is what the absent key reads as. Applying it again below must leave the key out of
        // the file, bringing the bytes back to the saved state.
        const QString missing = project.style.storedText(v.key);
        EXPECT_FALSE(Utf16IniFile(projectFile()).hasKey(QStringLiteral("Screens"), QLatin1String(v.stored)));

        project.style.applyStored(v.key, QString::fromLatin1(v.set), ValueRules());
        ASSERT_TRUE(WriteProject(project, projectFile()).ok());
        EXPECT_EQ(Utf16IniFile(projectFile()).readString(QStringLiteral("Screens"), QLatin1String(v.stored), {}),
                  QLatin1String(v.set));
        AlbumProject reloaded;
        ASSERT_TRUE(LoadProject(reloaded, projectFile(), rules, prompts).loaded);
        EXPECT_EQ(reloaded.style.storedText(v.key), QLatin1String(v.set));

        project.style.applyStored(v.key, missing, ValueRules());
        ASSERT_TRUE(WriteProject(project, projectFile()).ok());
        EXPECT_EQ(readBytes(projectFile()), before);
    }
}

TEST_F(ProjectFileTest, EveryEncodingLoadsTheSameValues)
{
    const QString text =
        projectText({picture(QStringLiteral("é.jpg"))}, QStringLiteral("[MainPage]\r\ntitle=Ærø 東京\r\nbgcolor=#a0b0c0\r\n"));
    ASSERT_TRUE(load(text).loaded);
    const AlbumProject reference = project;
    ASSERT_EQ(reference.style.text(keys::indexTitle), QStringLiteral("Ærø 東京"));

    // Latin-1 cannot hold the CJK characters, so that case stores only the first word of the
    // title.
    QStringEncoder latin1(QStringEncoder::Latin1);
    const QString latinText =
        projectText({picture(QStringLiteral("é.jpg"))}, QStringLiteral("[MainPage]\r\ntitle=Ærø\r\nbgcolor=#a0b0c0\r\n"));
    const struct {
        const char *name;
        QByteArray bytes;
        QString title;
    } cases[] = {
        {"UTF-16LE", utf16le(text), QStringLiteral("Ærø 東京")},
        {"UTF-16BE", utf16be(text), QStringLiteral("Ærø 東京")},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QStringLiteral("Ærø 東京")},
        {"8-bit UTF-8", text.toUtf8(), QStringLiteral("Ærø 東京")},
        {"8-bit Latin-1", QByteArray(latin1(latinText)), QStringLiteral("Ærø")},
    };
    for (const auto &c : cases) {
        project = AlbumProject();
        ASSERT_TRUE(load(c.bytes).loaded) << c.name;
        EXPECT_EQ(project.style.text(keys::indexTitle), c.title) << c.name;
        // The colour comes out upper-cased whichever encoding held it.
        EXPECT_EQ(project.style.text(keys::indexBackgroundColour), QStringLiteral("#A0B0C0")) << c.name;
        EXPECT_EQ(project.images, reference.images) << c.name;
    }
}

// Stored texts and what each value holds after a load over a fresh program.
TEST_F(ProjectFileTest, StoredValuesAreReadByTheirRowsRules)
{
    const QString background = picture(QStringLiteral("bg.jpg"));
    // Rows are grouped by rule. Numbers out of range end at a bound or a fixed value depending on
    // the row, so col=0 reads as 1 and row=500 as 100. Colours become #RRGGBB, and an absent
    // colour differs by page. Unknown fonts fall back, page names are lower-cased, prefixes are
    // trimmed and folders gain a trailing slash. A missing image or page reads as [none], while a
    // missing theme file is kept as stored.
    const struct {
        const char *section;
        const char *key;
        QString stored; // null: the key is absent
        QString expected;
    } cases[] = {
        {"MainPage", "col", QStringLiteral("0"), QStringLiteral("1")},
        {"MainPage", "row", QStringLiteral("500"), QStringLiteral("100")},
        {"MainPage", "spaceThumb", QStringLiteral("abc"), QStringLiteral("25")},
        {"MainPage", "TPSpBThumb", QString(), QStringLiteral("1")},
        {"Options", "nwidth", QStringLiteral(" 5 "), QStringLiteral("10")},
        {"Options", "maxwi", QStringLiteral("-40"), QStringLiteral("-40")},
        {"MainPage", "titlealign", QStringLiteral("3"), QStringLiteral("-1")},
        {"MainPage", "TitelFW", QStringLiteral("-2"), QStringLiteral("-1")},
        {"Options", "effect", QStringLiteral("12"), QStringLiteral("12")},
        {"Options", "effect", QStringLiteral("13"), QStringLiteral("-1")},
        {"Options", "ratio", QStringLiteral("9"), QStringLiteral("3")},
        {"Options", "rgRatioImages", QStringLiteral("9"), QStringLiteral("2")},
        {"MainPage", "PosImTP", QStringLiteral("-3"), QStringLiteral("-1")},
        {"Extra", "rbPosExtra", QStringLiteral("4"), QStringLiteral("1")},
        {"PhotoPage", "PPNavButSet", QStringLiteral("2"), QStringLiteral("2")},
        {"PhotoPage", "PPNavButSet", QStringLiteral("3"), QStringLiteral("-1")},
        {"Options", "startpage", QStringLiteral("0"), QStringLiteral("0")},
        {"Options", "startpage", QStringLiteral("-1"), QStringLiteral("1")},
        {"Options", "hthumb", QStringLiteral("yes"), QStringLiteral("1")},
        {"MainPage", "bgcolor", QStringLiteral("#ff00aa"), QStringLiteral("#FF00AA")},
        {"MainPage", "bgcolor", QStringLiteral("xabcdef"), QStringLiteral("#ABCDEF")},
        {"MainPage", "bgcolor", QStringLiteral("#A0B0C0FF"), QStringLiteral("#A0B0C0")},
        {"MainPage", "bgcolor", QStringLiteral(""), QStringLiteral("#000000")},
        {"MainPage", "bgcolor", QStringLiteral("red"), QStringLiteral("#C0C0C0")},
        {"MainPage", "bgcolor", QStringLiteral("#12345"), QStringLiteral("#C0C0C0")},
        {"MainPage", "bgcolor", QString(), QStringLiteral("#000000")},
        {"PhotoPage", "bgcolor", QString(), QStringLiteral("#C0C0C0")},
        {"MainPage", "fontTP", QStringLiteral("Garamond"), QStringLiteral("Arial")},
        {"MainPage", "fontTP", QStringLiteral("dejavu sans"), QStringLiteral("dejavu sans")},
        {"Options", "iname", QStringLiteral("Start.HTML"), QStringLiteral("start.html")},
        {"Options", "iname", QString(), QStringLiteral("index.html")},
        {"Options", "pre", QStringLiteral("  pf_\t"), QStringLiteral("pf_")},
        {"Options", "iColl", QString(), QString()}, // filled in below: the album folder
        {"Options", "iColl", QStringLiteral("/out"), QStringLiteral("/out/")},
        {"Options", "iMap", QString(), QString()}, // filled in below: the data folder
        {"MainPage", "ImTP", QStringLiteral("/no/such.jpg"), QStringLiteral("[none]")},
        {"MainPage", "ImTP", background, background},
        {"Framed", "ohtmlf", QStringLiteral("/no/page.html"), QStringLiteral("[none]")},
        {"MainPage", "themefile", QStringLiteral("/no/theme.dtf"), QStringLiteral("/no/theme.dtf")},
    };
    for (const auto &c : cases) {
        project = AlbumProject();
        prompts.shown.clear();
        const QString section = QString::fromLatin1(c.section);
        const QString key = QString::fromLatin1(c.key);
        // A null stored text leaves the key out, so the row shows what an absent key gives. The
        // section is written in lower case to show that section names match regardless of case.
        const QString line =
            c.stored.isNull() ? QString() : QStringLiteral("[%1]\r\n%2=%3\r\n").arg(section.toLower(), key, c.stored);
        ASSERT_TRUE(load(projectText({picture(QStringLiteral("p.jpg"))}, line)).loaded) << c.key;

        // Each row names a known section and key, so the lookup always finds a style key.
        const StyleKey styleKey = *FindStyleKey(section, key);
        QString expected = c.expected;
        if (key == u"iColl" && c.stored.isNull())
            expected = album();
        if (key == u"iMap")
            expected = dataFolder();
        EXPECT_EQ(project.style.storedText(styleKey), expected) << c.section << "/" << c.key << " = " << c.stored.toStdString();

        // Writing back must store the same text the load settled on.
        ASSERT_TRUE(WriteProject(project, projectFile()).ok());
        const Utf16IniFile written(projectFile());
        EXPECT_EQ(written.readString(section, key, QStringLiteral("absent")), expected) << "written back: " << c.key;
    }
}

// Asking whether a family is installed may list every font; the family already in effect is
// taken without asking, and any other is still asked about and refused when missing.
TEST(FontValues, OnlyAChangedFamilyIsLookedUp)
{
    StyleSettings style;
    // The rows run in order against one style. The family in effect is taken without a lookup. A
    // missing family is asked about and refused. An installed one is asked about and kept. Once
    // kept, it is in effect and is not asked about again.
    const QString inEffect = style.text(keys::indexFont);
    QStringList asked;
    ValueRules rules;
    rules.isFontInstalled = [&asked](const QString &family) {
        asked << family;
        return family == u"DejaVu Sans";
    };
    const struct {
        QString stored;
        QString expected;
        QStringList asked;
    } cases[] = {
        {inEffect, inEffect, {}},
        {QStringLiteral("Garamond"), inEffect, {QStringLiteral("Garamond")}},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), {}},
    };
    for (const auto &c : cases) {
        asked.clear();
        style.applyStored(keys::indexFont, c.stored, rules);
        EXPECT_EQ(style.text(keys::indexFont), c.expected) << c.stored.toStdString();
        EXPECT_EQ(asked, c.asked) << c.stored.toStdString();
    }
}

TEST_F(ProjectFileTest, LoadEndsInTheStateAndMessagesOfEachCase)
{
    const QString a = picture(QStringLiteral("a.jpg")), b = picture(QStringLiteral("b.jpg"));
    const QString gone = path(QStringLiteral("pics/gone.jpg"));
    const QString notFound = QStringLiteral("There are no original images found,\nso your project is empty now,\n"
                                            "if you want go on to recreate your project");
    const QString noThumbs = QStringLiteral("No Thumbs in Project, Select Images again");
    const QString damaged = QStringLiteral("The project file is damaged:\n") + projectFile() + QStringLiteral("\n");
    const auto unread = [&](const QString &line) {
        return QStringLiteral("These picture entries of the project file could not be read:\n") + projectFile() +
            QStringLiteral("\n") + line;
    };
    const QString cutShort = QStringLiteral("the file ends in the middle of a line: it was cut short");
    const QByteArray full = utf16le(projectText({a, b}));
    // The search finds where Thumb1 starts, without the mark. Nine more bytes keep Thum plus half
    // of the b, so the last line is cut inside its key and is reported as Thum.
    const QByteArray truncated = full.left(full.indexOf(utf16le(QStringLiteral("Thumb1")).mid(2)) + 9);
    const QString text = projectText({a, b});
    // Each row gives the bytes, whether the load counts as loaded, how many pictures remain, the
    // messages in order and whether the project stays open at the file. In the row cut at the end
    // of a line, dropping the final 4 bytes removes the CR LF after In1=web1.jpg. That
    // unterminated line is reported as cut short and is not used.
    const struct {
        const char *name;
        QByteArray bytes;
        bool loaded;
        int pictures;
        QStringList messages;
        bool open;
    } cases[] = {
        {"no folder exists",
         utf16le(QStringLiteral("[Options]\r\naMap=/no/a/\r\ntMap=/no/t/\r\niMap=/no/i/\r\n")),
         false,
         0,
         {QStringLiteral("Project folders are not complete"), QStringLiteral("Cannot open project")},
         false},
        {"one folder is enough",
         utf16le(QStringLiteral("[Options]\r\naMap=/no/a/\r\ntMap=") + album() + QStringLiteral("\r\niMap=/no/i/\r\n")),
         false,
         0,
         {noThumbs},
         true},
        {"no pictures", utf16le(projectText({})), false, 0, {noThumbs}, true},
        {"negative count",
         utf16le(projectText({a}).replace(QLatin1String("Count=1"), QLatin1String("Count=-4"))),
         true,
         1,
         {damaged + QStringLiteral("the picture count -4 is below 0")},
         true},
        {"some originals gone",
         utf16le(projectText({gone, a, gone, b})),
         true,
         2,
         {QStringLiteral("Not found: 2 original images\n") + gone + QStringLiteral("\n") + gone},
         true},
        {"every original gone",
         utf16le(projectText({gone, gone})),
         false,
         0,
         {notFound + QStringLiteral("\n") + gone + QStringLiteral("\n") + gone},
         true},
        {"count beyond the keys",
         utf16le(projectText({a, b}).replace(QLatin1String("Count=2"), QLatin1String("Count=5"))),
         true,
         2,
         {damaged + QStringLiteral("the picture count is 5 but the file holds 2 pictures")},
         true},
        {"absurd count",
         utf16le(projectText({a}).replace(QLatin1String("Count=1"), QLatin1String("Count=2147483647"))),
         true,
         1,
         {damaged + QStringLiteral("the picture count is 2147483647 but the file holds 1 pictures")},
         true},
        {"count not a number",
         utf16le(projectText({a, b}).replace(QLatin1String("Count=2"), QLatin1String("Count=0x3"))),
         true,
         2,
         {damaged + QStringLiteral("the picture count \"0x3\" is not a number")},
         true},
        {"count missing",
         utf16le(projectText({a}).remove(QLatin1String("Count=1\r\n"))),
         true,
         1,
         {damaged + QStringLiteral("it holds 1 pictures but no picture count")},
         true},
        {"a description missing",
         utf16le(projectText({a, b}).remove(QStringLiteral("Des1=1,\"short 1\",\"long 1\",801,601\r\n"))),
         true,
         2,
         {},
         true},
        {"empty file", QByteArray(), false, 0, {noThumbs}, true},
        {"binary file",
         QByteArray("\x00\x9f[\xff\xfe\x01=\x00\r\n[Thumbs\x00]\nCount=\x80\x81", 29),
         false,
         0,
         {damaged + QStringLiteral("the picture count \"\u0080\u0081\" is not a number"), noThumbs},
         true},
        {"random bytes",
         QByteArray("\x13\x9f\xc3\x28\xff\x01\x7f\x80\x00\xee", 10),
         false,
         0,
         {damaged +
              QStringLiteral("it holds no project sections: it is not a project file, or UTF-16 text without its "
                             "byte-order mark"),
          QStringLiteral("Cannot open project")},
         false},
        {"UTF-16 without its byte-order mark",
         utf16le(projectText({a})).mid(2),
         false,
         0,
         {damaged +
              QStringLiteral("it holds no project sections: it is not a project file, or UTF-16 text without its "
                             "byte-order mark"),
          QStringLiteral("Cannot open project")},
         false},
        {"truncated file",
         truncated,
         true,
         1,
         {damaged + QStringLiteral("the picture count is 2 but the file holds 1 pictures"),
          unread(QStringLiteral("[Thumbs] Thum"))},
         true},
        {"cut at the end of a line",
         full.left(full.size() - 4),
         true,
         2,
         {damaged + cutShort, unread(QStringLiteral("[ImName] In1=web1.jpg"))},
         true},
        {"cut in a picture's original",
         utf16le(text.left(text.indexOf(QLatin1String("Thumb1=")) + 10)),
         true,
         1,
         {damaged + cutShort, unread(QStringLiteral("[Thumbs] Thumb1=") + b.left(3))},
         true},
    };
    // Whatever the case, a load ends unmodified and not loading, with the busy level back at 0.
    // Damage is reported exactly when the first message is the damaged-file one.
    for (const auto &c : cases) {
        project = AlbumProject();
        prompts.shown.clear();
        const LoadResult result = load(c.bytes);
        EXPECT_EQ(result.loaded, c.loaded) << c.name;
        EXPECT_EQ(int(project.images.size()), c.pictures) << c.name;
        EXPECT_EQ(prompts.texts(), c.messages) << c.name;
        EXPECT_EQ(result.damage.isEmpty(), !c.messages.value(0).startsWith(damaged)) << c.name;
        EXPECT_EQ(project.state.path(), c.open ? projectFile() : QStringLiteral("[none]")) << c.name;
        EXPECT_FALSE(project.state.isModified()) << c.name;
        EXPECT_FALSE(project.loading) << c.name;
        EXPECT_EQ(prompts.busyDepth, 0) << c.name;
    }
}

TEST_F(ProjectFileTest, MissingEntriesTakeTheirDefaultsAndACutOneIsNotUsed)
{
    const QString a = picture(QStringLiteral("a.jpg")), b = picture(QStringLiteral("b.jpg"));
    const QString text = projectText({a, b});
    // A save that failed on a picture leaves the rest of its keys out: the file is sound.
    const LoadResult sparse = load(QString(text)
                                       .remove(QStringLiteral("Des1=1,\"short 1\",\"long 1\",801,601\r\n"))
                                       .remove(QStringLiteral("I0=exif 0\r\n"))
                                       .remove(QStringLiteral("In1=web1.jpg\r\n")));
    EXPECT_TRUE(sparse.damage.isEmpty()) << sparse.damage.toStdString();
    ASSERT_EQ(project.images.size(), 2u);
    EXPECT_EQ(project.images[0].descriptions.line(), QStringLiteral("0,\"short 0\",\"long 0\",800,600"));
    // A missing description reads as three empty fields.
    EXPECT_EQ(project.images[1].descriptions.line(), QStringLiteral(",,"));
    EXPECT_EQ(project.images[0].exifText, QString());
    EXPECT_EQ(project.images[1].exifText, QStringLiteral("exif 1"));
    EXPECT_EQ(project.images[0].webImageName, QStringLiteral("web0.jpg"));
    EXPECT_EQ(project.images[1].webImageName, QString());

    // Ten characters from the start of Des1= leave the unterminated line Des1=1,"sh at the end of
    // the file.
    const LoadResult cut = load(text.left(text.indexOf(QLatin1String("Des1=")) + 10));
    EXPECT_FALSE(cut.damage.isEmpty());
    EXPECT_EQ(cut.unreadEntries, QStringList{QStringLiteral("[Descr] Des1=1,\"sh")});
    ASSERT_EQ(project.images.size(), 2u);
    EXPECT_EQ(project.images[0].descriptions.line(), QStringLiteral("0,\"short 0\",\"long 0\",800,600"));
    EXPECT_EQ(project.images[1].descriptions.line(), QStringLiteral(",,")) << "what is left of a cut line is not used";
}

TEST_F(ProjectFileTest, DroppedPicturesTakeTheirOwnDataWithThem)
{
    QStringList pictures;
    // Pictures 1, 4 and 7 are missing, so 7 of 10 remain. Each survivor must keep its own
    // description, EXIF text and web name rather than a neighbour's.
    for (int i = 0; i < 10; ++i)
        pictures.append(i % 3 == 1 ? path(QStringLiteral("pics/gone%1.jpg").arg(i)) : picture(QStringLiteral("p%1.jpg").arg(i)));
    ASSERT_TRUE(load(projectText(pictures)).loaded);
    ASSERT_EQ(project.images.size(), 7u);
    EXPECT_TRUE(prompts.texts().value(0).startsWith(QStringLiteral("Not found: 3 original images\n") + pictures[1]));
    int position = 0;
    for (int i : {0, 2, 3, 5, 6, 8, 9}) {
        const ImageEntry &entry = project.images[std::size_t(position)];
        EXPECT_EQ(entry.originalPath, pictures[i]);
        EXPECT_EQ(entry.fileName, QStringLiteral("p%1.jpg").arg(i));
        EXPECT_EQ(project.shortDescription(position), QStringLiteral("short %1").arg(i));
        EXPECT_EQ(entry.exifText, QStringLiteral("exif %1").arg(i));
        EXPECT_EQ(entry.webImageName, QStringLiteral("web%1.jpg").arg(i));
        ++position;
    }
}

TEST_F(ProjectFileTest, ResultAsksForThemeAndWebImagesAndExtraCodeDefaults)
{
    const QString a = picture(QStringLiteral("a.jpg"));
    // An Extra count of 0 is below one, so line0 is ignored and the four default example lines are
    // used.
    QString text = projectText({a},
                               QStringLiteral("[Mainpage]\r\nthemefile=/themes/blue.dtf\r\n"
                                              "[Extra]\r\ncount=0\r\nline0=ignored\r\n"));
    // Renaming In0 to In1 leaves the only picture without a web-name key, which marks the web
    // images as outdated.
    text.replace(QLatin1String("In0=web0.jpg"), QLatin1String("In1=web1.jpg"));
    const LoadResult result = load(text);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.themeFile, QStringLiteral("/themes/blue.dtf"));
    EXPECT_TRUE(result.webImagesOutdated) << "a file without In0 predates web-image names";
    EXPECT_EQ(project.images[0].descriptions.line(), QStringLiteral("0,\"short 0\",\"long 0\",800,600"));
    ASSERT_EQ(project.extraLines.size(), 4);
    EXPECT_EQ(project.extraLines.first(), QStringLiteral("<p>Add here your extra code for e.g. counter,"));

    project = AlbumProject();
    // Des0 is removed, so the picture gets empty descriptions. Count=3 with two lines present
    // reads just those two.
    const QString missingLine = projectText({a}, QStringLiteral("[Extra]\r\ncount=3\r\nline0=one\r\nline1=two\r\n"))
                                    .remove(QRegularExpression(QStringLiteral("Des0=[^\r]*\r\n")));
    ASSERT_TRUE(load(missingLine).loaded);
    EXPECT_EQ(project.images[0].descriptions.line(), QStringLiteral(",,"));
    EXPECT_EQ(project.shortDescription(0), QString());
    EXPECT_EQ(project.extraLines, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

// A count below one reads as the example lines of older files; a project without extra code reads back
// without it.
TEST_F(ProjectFileTest, NoExtraCodeReadsBackAsNone)
{
    ASSERT_TRUE(load(projectText({picture(QStringLiteral("a.jpg"))})).loaded);
    project.extraLines.clear();
    ASSERT_TRUE(WriteProject(project, projectFile()).ok());
    const Utf16IniFile written(projectFile());
    // An empty extra-code list is written as count=1 with no line keys. A load reads this back as
    // no lines, not as the example lines.
    EXPECT_EQ(written.readString(QStringLiteral("Extra"), QStringLiteral("count"), QString()), QStringLiteral("1"));
    EXPECT_EQ(written.sectionKeys(QStringLiteral("Extra")), (QStringList{"rbPosExtra", "add", "count"}));
    project = AlbumProject();
    ASSERT_TRUE(LoadProject(project, projectFile(), rules, prompts).loaded);
    EXPECT_TRUE(project.extraLines.isEmpty()) << project.extraLines.join(u'|').toStdString();
}

TEST_F(ProjectFileTest, FailedStoreIsReportedAndKeepsTheProjectModified)
{
    ASSERT_TRUE(load(projectText({picture(QStringLiteral("a.jpg"))})).loaded);
    const QByteArray before = readBytes(projectFile());

    // album.dps is a file, so nothing can be created inside it. The error starts with the path and
    // carries a further reason, and the project is left marked modified at its old path.
    const QString blocked = path(QStringLiteral("album.dps/inside.dps"));
    const FileResult intoFile = WriteProject(project, blocked);
    EXPECT_FALSE(intoFile.ok());
    EXPECT_TRUE(intoFile.error.startsWith(QStringLiteral("Cannot save project\n") + blocked + QStringLiteral("\n")))
        << intoFile.error.toStdString();
    EXPECT_GT(intoFile.error.size(), (QStringLiteral("Cannot save project\n") + blocked + QStringLiteral("\n")).size());
    EXPECT_TRUE(project.state.isModified());
    EXPECT_EQ(project.state.path(), projectFile());

    // A folder at the target path also fails, and the existing project file keeps its bytes.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.dps"))));
    EXPECT_FALSE(WriteProject(project, path(QStringLiteral("folder.dps"))).ok());
    EXPECT_EQ(readBytes(projectFile()), before);
}

TEST_F(ProjectFileTest, TenThousandPicturesLoadAndWrite)
{
    QStringList pictures;
    // Only the first picture file is created; the other 9999 entries name the same file, so all of
    // them exist without creating 10000 files.
    for (int i = 0; i < 10000; ++i)
        pictures.append(i == 0 ? picture(QStringLiteral("first.jpg")) : path(QStringLiteral("pics/first.jpg")));
    ASSERT_TRUE(load(projectText(pictures)).loaded);
    ASSERT_EQ(project.images.size(), 10000u);
    EXPECT_EQ(project.images[9999].webImageName, QStringLiteral("web9999.jpg"));
    // Events are pumped at least once per picture during the load.
    EXPECT_GE(prompts.pumps, 10000);

    ASSERT_TRUE(WriteProject(project, projectFile()).ok());
    const Utf16IniFile written(projectFile());
    EXPECT_EQ(written.readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0), 10000);
    // The sizes come from the 80%1 and 60%1 patterns, giving 809999 and 609999.
    EXPECT_EQ(written.readString(QStringLiteral("Descr"), QStringLiteral("Des9999"), {}),
              QStringLiteral("9999,\"short 9999\",\"long 9999\",809999,609999"));
}

TEST_F(ProjectFileTest, NamesThatBecomeFilesArePlainFileNames)
{
    const QString a = picture(QStringLiteral("a.jpg"));
    // Stored page names and prefixes that are not plain file names, or that point outside the
    // album folder, fall back to index.html or th_. Accepted page names must end in .html or .htm
    // and are lower-cased. An empty prefix is kept.
    const struct {
        const char *key;
        const char *stored;
        const char *expected;
    } cases[] = {
        {"iname", "../escaped.html", "index.html"},
        {"iname", "maincss.css", "index.html"},
        {"iname", "index.php", "index.html"},
        {"iname", ".html", "index.html"},
        {"iname", "sub\\index.html", "index.html"},
        {"iname", "my.index.html", "my.index.html"},
        {"iname", "Album.HTM", "album.htm"},
        {"pre", "../../th_", "th_"},
        {"pre", "th/", "th_"},
        {"pre", "..", "th_"},
        {"pre", "..th_", "..th_"},
        {"pre", "", ""},
    };
    for (const auto &c : cases) {
        project = AlbumProject();
        prompts.shown.clear();
        const QString line = QStringLiteral("%1=%2").arg(QLatin1String(c.key), QLatin1String(c.stored));
        const LoadResult result = load(projectText({a}, QStringLiteral("[Options]\r\n") + line + QStringLiteral("\r\n")));
        ASSERT_TRUE(result.loaded) << line.toStdString();
        const StyleKey key = *FindStyleKey(QStringLiteral("Options"), QLatin1String(c.key));
        EXPECT_EQ(project.style.text(key), QLatin1String(c.expected)) << line.toStdString();
        // A row counts as refused when the result differs from the stored name lower-cased. Only
        // those rows must bring the message that quotes the line.
        const bool refused = QLatin1String(c.stored).toString().toLower() != QLatin1String(c.expected);
        EXPECT_EQ(prompts.texts().contains(QStringLiteral("These names in the project file are not plain file names and "
                                                          "were not used:\n") +
                                           projectFile() + QStringLiteral("\n") + line),
                  refused)
            << line.toStdString() << prompts.texts().join(u'|').toStdString();
    }

    project = AlbumProject();
    // A web image name with path parts is dropped, which marks the web images as outdated so the
    // picture gets a new one.
    const LoadResult result = load(projectText({a}).replace(QLatin1String("In0=web0.jpg"), QLatin1String("In0=../../x.jpg")));
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(project.images[0].webImageName, QString());
    EXPECT_TRUE(result.webImagesOutdated) << "the picture gets its web image and name again";
}
