/*
 * Checks the preferences layer against a session started in SessionTest's folders: charset texts,
 * the program lists kept per section of the settings file, the Preferences dialog, and the desktop
 * launcher and file-type registration. The fixture's session owns the settings, and its settings
 * file is read back through AnsiIniFile to see what the dialog wrote. Each dialog test opens a
 * PreferencesDialog over the session, edits its controls and ends with reject or accept. Only
 * accept carries edits into session->settings() and the file, but a length-unit change reaches the
 * project's style at once.
 */
#include "core/IniFile.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "ui/DesktopIntegration.h"
#include "ui/PreferenceLists.h"
#include "ui/PreferencesDialog.h"
#include "ui/QtPrompts.h"

#include "ColourMenuProbe.h"
#include "ScriptedPrompts.h"
#include "SessionTest.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace kelmo;

class PreferencesTest : public SessionTest {
protected:
    // The base SetUp runs first so the session starts inside the folders it prepares; settingsFile
    // comes from that session, so tests read the same file the dialog writes.
    void SetUp() override
    {
        SessionTest::SetUp();
        session = startSession(prompts);
        settingsFile = session->folders().settingsFile;
    }
    // Finds a check box by its exact caption; when none matches it records a failure naming the
    // caption and returns nullptr instead of ending the test.
    QCheckBox *box(PreferencesDialog &dialog, const QString &text)
    {
        for (QCheckBox *found : dialog.findChildren<QCheckBox *>()) {
            if (found->text() == text)
                return found;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    QtPrompts prompts;
    std::unique_ptr<ProgramSession> session;
    QString settingsFile;
};

TEST_F(PreferencesTest, CharsetTextsFollowTheSyntaxRule)
{
    struct Case {
        const char *text;
        bool accepted;
        const char *name;
        const char *value;
    };
    // Each case gives the text, whether it parses, and the name and value on success. A name may
    // be empty ("=koi8-r") but a value may not ("a="); a quoted name may hold the equals sign, so
    // "\"a=b\"=c" splits after the closing quote into a=b and c.
    const Case cases[] = {
        {"Greek=iso-8859-7", true, "Greek", "iso-8859-7"},
        {"=koi8-r", true, "", "koi8-r"},
        {"a=", false, "", ""},
        {"no sign", false, "", ""},
        {"", false, "", ""},
        {"\"a=b\"=c", true, "a=b", "c"},
    };
    for (const Case &c : cases) {
        const std::optional<Charset> row = ParseCharsetText(QString::fromUtf8(c.text));
        ASSERT_EQ(bool(row), c.accepted) << c.text;
        if (row) {
            EXPECT_EQ(*row, (Charset{QString::fromUtf8(c.name), QString::fromUtf8(c.value)})) << c.text;
        }
    }
    EXPECT_EQ(ReadCharsets(settingsFile), BuiltInCharsets()) << "no section: the built-in rows";
}

TEST_F(PreferencesTest, ProgramListsKeepOneRowPerFileNameAndDropMissingPrograms)
{
    const QString here = path(QStringLiteral("bin/firefox"));
    QDir().mkpath(path(QStringLiteral("bin")));
    writeBytes(here, "#!/bin/sh\n");
    ProgramList list;
    EXPECT_TRUE(list.add(here));
    // add compares file names without letter case, so "FireFox" in another folder counts as a
    // second "firefox" and add returns false.
    EXPECT_FALSE(list.add(path(QStringLiteral("other/FireFox")))) << "the same file name, letter case ignored";
    // Paths to files that do not exist are still accepted by add; only removeObsolete drops them.
    EXPECT_TRUE(list.add(QStringLiteral("/gone/chromium")));
    EXPECT_TRUE(list.add(QStringLiteral("/gone/epiphany")));
    // Order is by file name, not by full path: chromium, epiphany, firefox, whatever folder each
    // lies in.
    EXPECT_EQ(list.paths(), (QStringList{QStringLiteral("/gone/chromium"), QStringLiteral("/gone/epiphany"), here}))
        << "sorted by file name";
    list.removeObsolete();
    EXPECT_EQ(list.paths(), QStringList{here});
    list.removeObsolete();
    EXPECT_EQ(list.paths(), QStringList{here}) << "nothing missing, nothing removed";
    ASSERT_TRUE(list.write(settingsFile, QStringLiteral("Browsers")).ok());
    EXPECT_EQ(ProgramList::read(settingsFile, QStringLiteral("Browsers")).paths(), QStringList{here});
}

TEST_F(PreferencesTest, CancelKeepsTheSettingsAndOkTakesThemOver)
{
    // A copy, so later checks compare against the values from before either dialog ran.
    const ProgramSettings before = session->settings();
    const StyleKey unit = keys::lengthUnit;
    {
        PreferencesDialog dialog(*session, prompts);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("TPref_Form"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
        box(dialog, QStringLiteral("URL-encode filenames"))->setChecked(!before.urlEncode);
        dialog.addCharset(QStringLiteral("Greek=iso-8859-7"));
        // The length unit is the one change that stays.
        auto *units = dialog.findChild<QComboBox *>(QStringLiteral("cLengthUnit"));
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so it is emitted by hand to reach the dialog's handler.
        units->setCurrentIndex(0);
        emit units->activated(0);
        dialog.reject();
    }
    EXPECT_EQ(session->settings().urlEncode, before.urlEncode);
    // No Charset section means the charset added before cancelling was never written.
    EXPECT_FALSE(AnsiIniFile(settingsFile).hasSection(QStringLiteral("Charset")));
    EXPECT_EQ(session->project().style.text(unit), QStringLiteral("em"));
    EXPECT_TRUE(session->projectState().isModified());

    {
        PreferencesDialog dialog(*session, prompts);
        box(dialog, QStringLiteral("URL-encode filenames"))->setChecked(!before.urlEncode);
        // The settings end with a magnifier zoom of 1 and size of 100, not the 0 and 200 typed
        // here.
        dialog.findChild<QSpinBox *>(QStringLiteral("MagZoom"))->setValue(0);
        dialog.findChild<QSpinBox *>(QStringLiteral("MagSize"))->setValue(200);
        // A refused text shows the syntax and adds nothing.
        QTimer::singleShot(0, [] {
            // The timer is queued before addCharset("ab") blocks in its message box; it fires
            // inside that box's event loop, waits until the box is the active modal widget, checks
            // its text and accepts it so the test goes on.
            ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }));
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            EXPECT_TRUE(box->text().startsWith(QStringLiteral("Use the following syntax:")));
            box->accept();
        });
        dialog.addCharset(QStringLiteral("ab"));
        dialog.addCharset(QStringLiteral("Greek=iso-8859-7"));
        // Four rows after the refusal and the Greek row; Greek is saved below as F3, so three rows
        // came before it.
        EXPECT_EQ(dialog.rows(QStringLiteral("Charset")).size(), 4);
        dialog.addProgram(QStringLiteral("Browsers"), QStringLiteral("/usr/bin/lynx"));
        // /opt/LYNX has the same file name as /usr/bin/lynx ignoring case, so it is refused; a row
        // shows the file name and its folder joined by '|'.
        dialog.addProgram(QStringLiteral("Browsers"), QStringLiteral("/opt/LYNX"));
        EXPECT_EQ(dialog.rows(QStringLiteral("Browsers")), QStringList{QStringLiteral("lynx|/usr/bin/")});
        // Page 6 is shown before accepting so it can be found stored under WindowPU/puTAB and
        // restored by a new dialog.
        dialog.showPage(6);
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_EQ(dialog.page(), 6) << "the page shown last comes back";
    }
    const ProgramSettings &after = session->settings();
    EXPECT_EQ(after.urlEncode, !before.urlEncode);
    EXPECT_EQ(after.magnifierZoom, 1);
    EXPECT_EQ(after.magnifierSize, 100);
    const AnsiIniFile ini(settingsFile);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Charset"), QStringLiteral("count"), 0), 4);
    EXPECT_EQ(ini.readString(QStringLiteral("Charset"), QStringLiteral("F3"), QString()), QStringLiteral("Greek=iso-8859-7"));
    EXPECT_EQ(ini.readString(QStringLiteral("Browsers"), QStringLiteral("F0"), QString()), QStringLiteral("/usr/bin/lynx"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("WindowPU"), QStringLiteral("puTAB"), -1), 6);
    PreferencesDialog again(*session, prompts);
    EXPECT_EQ(again.page(), 6);
}

TEST_F(PreferencesTest, ShortcutAndFileTypeAreWrittenOnlyOverTheirOwnFiles)
{
    const QString desktop = path(QStringLiteral("Desktop"));
    const FileResult made = CreateDesktopShortcut(desktop, QStringLiteral("My Kelmo"), QStringLiteral("/opt/kel mo/kelmo"));
    ASSERT_TRUE(made.ok()) << made.error.toStdString();
    const QString launcher = desktop + QStringLiteral("/My Kelmo.desktop");
    const QString text = QString::fromUtf8(readBytes(launcher));
    // The program path holds a space, so Exec quotes it, while Path gives its folder unquoted.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/kel mo/kelmo\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Path=/opt/kel mo\n")));
    EXPECT_TRUE(QFileInfo(launcher).permissions() & QFileDevice::ExeOwner);
    // The same name again succeeds because the file replaced is one CreateDesktopShortcut wrote
    // itself.
    EXPECT_TRUE(CreateDesktopShortcut(desktop, QStringLiteral("My Kelmo"), QStringLiteral("/opt/kelmo")).ok());
    // A launcher written by someone else: the call must refuse it, name the file in its error and
    // leave its bytes as they were.
    writeBytes(desktop + QStringLiteral("/Mine.desktop"), "[Desktop Entry]\nName=Mine\n");
    const FileResult refused = CreateDesktopShortcut(desktop, QStringLiteral("Mine"), QStringLiteral("/opt/kelmo"));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(desktop + QStringLiteral("/Mine.desktop")));
    EXPECT_EQ(readBytes(desktop + QStringLiteral("/Mine.desktop")), QByteArray("[Desktop Entry]\nName=Mine\n"));
    // A name leading out of the desktop folder is refused.
    EXPECT_FALSE(CreateDesktopShortcut(desktop, QStringLiteral("../escape"), QStringLiteral("/opt/kelmo")).ok());

    const QString data = path(QStringLiteral("share"));
    const FileResult registered = RegisterProjectFileType(data, QStringLiteral("/opt/kelmo"));
    ASSERT_TRUE(registered.ok()) << registered.error.toStdString();
    const QString package = QString::fromUtf8(readBytes(data + QStringLiteral("/mime/packages/kelmo-project.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.dps\"/>")));
    const QString entry = QString::fromUtf8(readBytes(data + QStringLiteral("/applications/kelmo.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/kelmo\" %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-kelmo-project;\n")));
    EXPECT_TRUE(RegisterProjectFileType(data, QStringLiteral("/opt/kelmo")).ok()) << "its own files are replaced";
}

TEST_F(PreferencesTest, ColoursShowOnTheDialogAtOnceAndReachTheProgramOnlyOnOk)
{
    ScriptedPrompts scripted;
    const ProgramSettings before = session->settings();
    // The XP border style must be on at start, so that clicking "Border in Old Style" is a change.
    ASSERT_TRUE(before.xpBorderStyle);
    const auto radio = [](PreferencesDialog &dialog, const QString &text) {
        for (QRadioButton *found : dialog.findChildren<QRadioButton *>()) {
            if (found->text() == text)
                return found;
        }
        ADD_FAILURE() << text.toStdString();
        return static_cast<QRadioButton *>(nullptr);
    };
    {
        PreferencesDialog dialog(*session, scripted);
        auto *main = dialog.findChild<ColourButton *>(QStringLiteral("HoofdKleur"));
        ASSERT_TRUE(main);
        main->chooseColour(QStringLiteral("#123456"));
        EXPECT_TRUE(dialog.styleSheet().contains(QStringLiteral("#123456"))) << "shown at once";
        radio(dialog, QStringLiteral("Border in Old Style"))->click();
        EXPECT_TRUE(dialog.styleSheet().contains(QStringLiteral("border-radius: 0px")));
        EXPECT_TRUE(dialog.styleSheet().contains(QStringLiteral("#123456"))) << "the picked colour stays shown";
        radio(dialog, QStringLiteral("yyyy-dd-mm"))->click();
        dialog.reject();
        // After reject no change is reported, and the settings keep their colour, border style and
        // date format.
        EXPECT_EQ(dialog.changes(), PreferenceChanges{});
    }
    EXPECT_EQ(session->settings().mainColour, before.mainColour);
    EXPECT_EQ(session->settings().xpBorderStyle, before.xpBorderStyle);
    EXPECT_EQ(session->settings().dateFormat, before.dateFormat);

    session->settings().externalBrowser = QString();
    PreferencesDialog dialog(*session, scripted);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("SelectedBrowsers"))->text(), QStringLiteral("[none]"))
        << "no browser chosen";
    auto *caption = dialog.findChild<ColourButton *>(QStringLiteral("CaptionKleur"));
    caption->chooseColour(QStringLiteral("#C0FFEE"));
    // Cleared first, so the copied text can only come from the menu.
    QApplication::clipboard()->clear();
    EXPECT_EQ(triggerColourMenu(caption, QStringLiteral("Copy Color to Clipboard")),
              (QStringList{"Copy Color to Clipboard", "Paste Color from Clipboard", "Customize Color"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#C0FFEE"));
    auto *check = dialog.findChild<ColourButton *>(QStringLiteral("CheckKleur"));
    triggerColourMenu(check, QStringLiteral("Paste Color from Clipboard"));
    EXPECT_EQ(check->colour(), QStringLiteral("#C0FFEE"));
    // Plain words are no colour: the paste is refused with the one message and the check colour
    // keeps #C0FFEE.
    QApplication::clipboard()->setText(QStringLiteral("no colour"));
    triggerColourMenu(check, QStringLiteral("Paste Color from Clipboard"));
    EXPECT_EQ(scripted.texts(), QStringList{"There is no color text on the Clipboard"});
    EXPECT_EQ(check->colour(), QStringLiteral("#C0FFEE"));
    radio(dialog, QStringLiteral("dd-mm-yyyy"))->click();
    QMetaObject::invokeMethod(&dialog, "accept");
    // Colours and date format changed; changes() sets the first two of its four flags and leaves
    // the others clear.
    EXPECT_EQ(dialog.changes(), (PreferenceChanges{true, true, false, false}));
    const ProgramSettings &after = session->settings();
    // #C0FFEE is stored with red in the lowest byte: red C0, green FF, blue EE give 0xEEFFC0.
    EXPECT_EQ(after.captionColour, UiColor{0xEEFFC0});
    EXPECT_EQ(after.checkColour, UiColor{0xEEFFC0});
    EXPECT_EQ(after.mainColour, before.mainColour);
    EXPECT_EQ(after.dateFormat, QStringLiteral("dd-mm-yyyy"));
    EXPECT_EQ(after.externalEditor, std::nullopt);
}
