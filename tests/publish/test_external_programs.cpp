/*
 * Tests for starting outside programs and building preview text. BrowserMenu builds the browser
 * choices from a selected program and the Browsers section of an ANSI settings file. ViewAlbum,
 * OpenPicture and BrowseFolder pass a page, picture or folder to a ProgramLauncher and report each
 * failure through prompts. RecordingLauncher notes starts and opens and succeeds or fails by its
 * flags, while ScriptedPrompts keeps each message. PreviewPages tests derive page paths from style
 * settings, join pages into the HTML view, keep a file's text encoding and write the placeholder
 * page.
 */
#include "core/IniFile.h"
#include "core/ProgramSettings.h"
#include "core/StyleRegistry.h"
#include "core/StyleSettings.h"
#include "publish/ExternalPrograms.h"
#include "publish/PreviewPages.h"

#include "RecordingLauncher.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using namespace kelmo;

namespace {

// Starts programs for real; only the desktop's "open" is not wanted here.
class ProcessLauncher : public ProgramLauncher {
public:
    // Desktop opens report failure. run is inherited, so
    // AProgramPathWithBlanksStartsWithItsArgumentWhole starts a real process.
    bool openWithDefault(const QString &) override { return false; }
};

// Writes count, then F0 to Fn-1, in list order. A failing ASSERT here only returns from this
// helper, not from the test.
void writeBrowsers(const QString &settingsFile, const QStringList &programs)
{
    AnsiIniFile ini(settingsFile);
    ini.writeInteger(QStringLiteral("Browsers"), QStringLiteral("count"), int(programs.size()));
    for (int i = 0; i < programs.size(); ++i)
        ini.writeString(QStringLiteral("Browsers"), QStringLiteral("F%1").arg(i), programs[i]);
    ASSERT_TRUE(ini.store().ok());
}

}

class ExternalProgramsTest : public TempDirTest {
protected:
    // The album folder has a blank in its name and holds an index.html. The settings file is only
    // named here, so a test that writes no browsers reads a count of 0.
    void SetUp() override
    {
        TempDirTest::SetUp();
        album = path(QStringLiteral("my album/"));
        QDir().mkpath(album);
        writeBytes(album + QStringLiteral("index.html"), "<html></html>\r\n");
        settingsFile = path(QStringLiteral("Kelmo.ini"));
    }

    QString album;
    QString settingsFile;
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
};

TEST_F(ExternalProgramsTest, BrowserMenuHoldsTheDefaultTheSelectedWhenItExistsAndTheListInItsOrder)
{
    // With "[none]" selected and no settings file, the only choice is the default browser: empty
    // program, listed false.
    EXPECT_EQ(BrowserMenu(QStringLiteral("[none]"), settingsFile),
              (std::vector<BrowserChoice>{{QStringLiteral("Default Browser"), {}, false}}))
        << "count 0 and no selected browser";

    // The selected browser must exist as a file, so one is created under a path with blanks.
    const QString selected = path(QStringLiteral("Program Files/Fire Fox/fire fox.exe"));
    QDir().mkpath(path(QStringLiteral("Program Files/Fire Fox")));
    writeBytes(selected, "#!");
    writeBrowsers(settingsFile, {QStringLiteral("/usr/bin/zeta.sh"), QStringLiteral("/opt/alpha")});
    // The selected entry's label is its file name without the extension. Listed entries use the
    // same form with listed true, kept in file order, not sorted.
    EXPECT_EQ(BrowserMenu(selected, settingsFile),
              (std::vector<BrowserChoice>{{QStringLiteral("Default Browser"), {}, false},
                                          {QStringLiteral("Selected Browser: fire fox"), selected, false},
                                          {QStringLiteral("zeta"), QStringLiteral("/usr/bin/zeta.sh"), true},
                                          {QStringLiteral("alpha"), QStringLiteral("/opt/alpha"), true}}));

    const std::vector<BrowserChoice> gone = BrowserMenu(path(QStringLiteral("missing/browser")), settingsFile);
    // The missing selected browser drops out, so gone[1] is the first listed entry, zeta.
    ASSERT_EQ(gone.size(), 3u) << "a selected browser whose file is gone is not offered";
    EXPECT_TRUE(gone[1].listed);
}

TEST_F(ExternalProgramsTest, ViewAlbumStartsTheChosenBrowserWithTheIndexPageAsOneArgument)
{
    const QString index = album + QStringLiteral("index.html");
    const QString browser = path(QStringLiteral("Program Files/Fire Fox/fire fox.exe"));
    ViewAlbum(album, QStringLiteral("index.html"), {QStringLiteral("Selected Browser: fire fox"), browser, false}, prompts,
              launcher);
    ASSERT_EQ(launcher.started.size(), 1);
    // A chosen program is started with the full index path as its single argument.
    EXPECT_EQ(launcher.started[0], std::make_pair(browser, index));
    // The default browser goes through the desktop open instead of a start.
    ViewAlbum(album, QStringLiteral("index.html"), {QStringLiteral("Default Browser"), {}, false}, prompts, launcher);
    EXPECT_EQ(launcher.opened, QStringList{index});
    EXPECT_TRUE(prompts.shown.isEmpty());

    struct Case {
        const char *indexName;
        BrowserChoice browser;
        bool refused;
        MessageKind kind;
        QString message;
    };
    // In the first case, a missing index page gives an Information prompt and nothing is started.
    // The other cases fail the open or run and give Error prompts.
    const Case cases[] = {
        {"gone.html", {}, false, MessageKind::Information, album + QStringLiteral("gone.html\ndoes not exist, create it")},
        {"index.html", {}, true, MessageKind::Error, QStringLiteral("No default browser defined")},
        {"index.html", {QStringLiteral("b"), browser, false}, true, MessageKind::Error, QStringLiteral("Cannot open html file")},
        {"index.html",
         {QStringLiteral("b"), QStringLiteral("/opt/b"), true},
         true,
         MessageKind::Error,
         QStringLiteral("Cannot open html file")},
    };
    for (const Case &c : cases) {
        prompts.shown.clear();
        // Opens and runs succeed only in the case that is not refused.
        launcher.opens = launcher.runs = !c.refused;
        ViewAlbum(album, QLatin1String(c.indexName), c.browser, prompts, launcher);
        ASSERT_EQ(prompts.shown.size(), 1) << c.indexName;
        EXPECT_EQ(prompts.shown[0].kind, c.kind);
        EXPECT_EQ(prompts.shown[0].text, c.message);
    }
    // The three starts are the one before the loop plus the two failing program cases. The missing
    // page starts nothing, and the default-browser case uses open.
    EXPECT_EQ(launcher.started.size(), 3) << "nothing is started for a missing index page";
}

TEST_F(ExternalProgramsTest, TheSelectedBrowserOrTheDefaultOneFollowsThePreference)
{
    ProgramSettings settings;
    settings.externalBrowser = QStringLiteral("/opt/web browser/run");
    // With the default preference, the default browser wins even though a program is set.
    EXPECT_TRUE(AlbumBrowser(settings).isDefault());
    settings.previewWithDefaultBrowser = false;
    // With the preference off, the set program is used.
    EXPECT_EQ(AlbumBrowser(settings).program, settings.externalBrowser);
    // Without a program, the choice is "[none]". ViewAlbum reports that it cannot open the page
    // instead of running it.
    settings.externalBrowser = std::nullopt;
    ViewAlbum(album, QStringLiteral("index.html"), AlbumBrowser(settings), prompts, launcher);
    EXPECT_TRUE(launcher.started.isEmpty()) << "\"[none]\" is never run";
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cannot open html file")});
}

TEST_F(ExternalProgramsTest, OpeningAPictureOrAFolderTellsWhyItCouldNot)
{
    const QString picture = album + QStringLiteral("a b.jpg");
    struct Case {
        PictureProgram program;
        QString editor;
        bool knowsProgram;
        bool succeeds;
        QString message;
    };
    const Case cases[] = {
        {PictureProgram::Default, {}, true, true, {}},
        {PictureProgram::Default, {}, false, true, QStringLiteral("No associated executable found")},
        {PictureProgram::External, QStringLiteral("[none]"), true, true,
         QStringLiteral("Select an external editor, see preferences")},
        {PictureProgram::External, QStringLiteral("/opt/paint shop/paint"), true, true, {}},
        {PictureProgram::External, QStringLiteral("/opt/paint shop/paint"), true, false, QStringLiteral("Cannot open image")},
    };
    for (const Case &c : cases) {
        prompts.shown.clear();
        launcher.opened.clear();
        launcher.started.clear();
        launcher.knowsProgram = c.knowsProgram;
        launcher.opens = launcher.runs = c.succeeds;
        OpenPicture(picture, c.program, c.editor, prompts, launcher);
        EXPECT_EQ(prompts.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.editor.toStdString();
        if (c.message.isEmpty() && c.program == PictureProgram::Default) {
            EXPECT_EQ(launcher.opened, QStringList{picture});
        }
        // A real editor is started with the picture path, blanks and all, as one argument.
        if (c.program == PictureProgram::External && c.editor != QLatin1String("[none]")) {
            EXPECT_EQ(launcher.started, (QList<std::pair<QString, QString>>{{c.editor, picture}}));
        }
    }

    prompts.shown.clear();
    // A missing folder is reported before anything is opened. An existing folder that fails to
    // open gives the second message, in call order.
    BrowseFolder(path(QStringLiteral("nowhere")), prompts, launcher);
    launcher.opens = false;
    BrowseFolder(album, prompts, launcher);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Path does not exist"), QStringLiteral("Cannot browse folder")}));
}

// The real start: a program in a folder with blanks gets a path with blanks and quotes as exactly
// one argument, with no shell in between.
TEST_F(ExternalProgramsTest, AProgramPathWithBlanksStartsWithItsArgumentWhole)
{
    const QString folder = path(QStringLiteral("Program Files/My Browser/"));
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("browse now.sh");
    const QString record = path(QStringLiteral("arguments.txt"));
    // The script writes the argument count, then each argument followed by |, to a .part file, and
    // moves it into place afterwards. The polling loop therefore never reads a half-written
    // record.
    writeBytes(program,
               "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + record.toUtf8() + ".part\"\nmv \"" + record.toUtf8() +
                   ".part\" \"" + record.toUtf8() + "\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The page name holds an apostrophe, quotes, a semicolon and $(true). A shell would split or
    // expand these, so "1|page|" shows the name arrived whole as one argument.
    const QString page = album + QStringLiteral("it's \"my\" page; $(true).html");
    ProcessLauncher real;
    ASSERT_TRUE(real.run(program, page));
    QElapsedTimer waited;
    waited.start();
    // The record only appears once the script has finished, so the test polls every 10 ms for up
    // to 20000 ms.
    while (!QFile::exists(record) && waited.elapsed() < 20000)
        QThread::msleep(10);
    EXPECT_EQ(QString::fromUtf8(readBytes(record)), QStringLiteral("1|") + page + u'|');
    // Running a program that does not exist reports false.
    EXPECT_FALSE(real.run(path(QStringLiteral("no such program")), page));
}

class PreviewPagesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(path(QStringLiteral("album/images")));
        style.setText(keys::albumFolder, path(QStringLiteral("album/")));
        style.setText(keys::imagesFolder, path(QStringLiteral("album/images/")));
        style.setText(keys::indexFileName, QStringLiteral("start.html"));
        // The page paths come from the album folder, the images folder and the index file name in
        // the style settings.
        pages = PreviewPages::of(style);
        // Both files end in CRLF, so their last split yields an empty line in the view.
        writeBytes(pages.index, "<html>\r\n<frameset>\r\n");
        writeBytes(pages.menu, "<body class=\"bodyTP\">\r\n");
    }

    StyleSettings style;
    PreviewPages pages;
};

TEST_F(PreviewPagesTest, TheHtmlViewJoinsThePagesAfterTheirComments)
{
    EXPECT_EQ(pages.index, path(QStringLiteral("album/start.html")));
    EXPECT_EQ(pages.firstPhoto, path(QStringLiteral("album/images/foto0.html")));
    // The first photo page and the stylesheet do not depend on indexFileName: the photo is always
    // foto0.html in the images folder.
    EXPECT_EQ(pages.stylesheet, path(QStringLiteral("album/maincss.css")));
    writeBytes(pages.firstPhoto, "<p>photo</p>\n<p>end</p>");

    // In the framed view, each page has a header comment followed by its lines, with CRLF and LF
    // both splitting lines. The index and photo headers are followed by an empty line, and the
    // menu header is not.
    EXPECT_EQ(HtmlViewLines(pages, true),
              (QStringList{"<!-- index.html file -->", "", "<html>", "<frameset>", "", "<!-- menu.html file -->",
                           "<body class=\"bodyTP\">", "", "<!-- first Photo.html file -->", "", "<p>photo</p>", "<p>end</p>"}));
    // Not framed: no menu section, even with a menu page lying there.
    EXPECT_EQ(HtmlViewLines(pages, false),
              (QStringList{"<!-- first index.html file -->", "", "<html>", "<frameset>", "", "<!-- first Photo.html file -->", "",
                           "<p>photo</p>", "<p>end</p>"}));

    QFile::remove(pages.firstPhoto);
    QFile::remove(pages.menu);
    // With menu and photo removed, their headers remain, but none of their own lines appear.
    const QStringList bare = HtmlViewLines(pages, true);
    EXPECT_EQ(bare.mid(bare.size() - 5), (QStringList{"", "<!-- menu.html file -->", "", "<!-- first Photo.html file -->", ""}))
        << "missing pages add no lines";
}

TEST_F(PreviewPagesTest, TextFilesKeepTheirEncoding)
{
    const QString latin = path(QStringLiteral("own.html"));
    // The byte 0xE9 makes the text invalid as UTF-8, so it is read as Latin-1. write must encode
    // it the same way again.
    writeBytes(latin, "caf\xe9\r\n");
    std::optional<TextFile> own = TextFile::read(latin);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->utf8);
    EXPECT_EQ(own->text, QStringLiteral("caf\u00e9\r\n"));
    own->text += QStringLiteral("cr\u00e8me");
    ASSERT_TRUE(own->write(latin).ok());
    EXPECT_EQ(readBytes(latin), QByteArray("caf\xe9\r\ncr\xe8me"));
    // Reading a missing file gives no TextFile.
    EXPECT_FALSE(TextFile::read(path(QStringLiteral("none.html"))));
}

TEST_F(PreviewPagesTest, TheEmptyPageIsWrittenOnlyWhereNoOtherFileStands)
{
    const QString data = path(QStringLiteral("data/"));
    QDir().mkpath(data);
    const QString page = data + QStringLiteral("__temp.html");
    // The page goes into the data folder as __temp.html, and its path is returned.
    ASSERT_EQ(EnsureEmptyPage(data), page);
    const QByteArray written = readBytes(page);
    EXPECT_EQ(written,
              "<html><head><title>Empty</title>\r\n<style type=\"text/css\">\r\n.par{text-align:center}\r\nh1{color:silver}\r\n"
              "h2{color:black}\r\n</style>\r\n</head>\r\n<body bgcolor=\"white\">\r\n<div class=\"par\">\r\n"
              "<h1>You are using Kelmo 3.4</h1>\r\n<h2>Create or open an Album file</h2>\r\n</div>\r\n</body></html>\r\n");
    // If the file still holds exactly this content, it is left in place and its path is returned
    // again.
    EXPECT_EQ(EnsureEmptyPage(data), page) << "Kelmo's own page is used again";

    writeBytes(page, "my notes");
    // Different content makes the result empty, and the file is not overwritten.
    EXPECT_TRUE(EnsureEmptyPage(data).isEmpty());
    EXPECT_EQ(readBytes(page), "my notes") << "someone else's file is kept";
}
