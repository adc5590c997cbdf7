/*
 * Exercises the collect-albums wizard end to end: page-by-page validation, reordering album rows
 * by dragging, the file and folder dialogs with their remembered settings, Finish against Escape,
 * correcting and reloading album paths, and how readable the selected row is. The fixture starts a
 * session whose projects folder holds three album projects and hands every wizard the same
 * recording launcher. The helper `click` presses a button by its caption, and `names` lists the
 * collection's album names in row order. Most tests follow the same order of calls: fill the first
 * page, add albums, step with Next, then check the collection, the messages shown or the written
 * page.
 */
#include "core/IniFile.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "ui/AlbumRowList.h"
#include "ui/CollectorWizard.h"
#include "ui/QtPrompts.h"

#include "RecordingLauncher.h"
#include "ScriptedPrompts.h"
#include "SessionTest.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace kelmo;

// Builds on the session fixture. The added `startSession` overload is used by every test except
// the first, which writes its own projects with different paths.
class CollectorWizardTest : public SessionTest {
protected:
    // Passed to every wizard the tests create. None of these tests inspect what it records.
    RecordingLauncher launcher;

    // A session over the temporary folder with three album projects "Album 0" to "Album 2".
    std::unique_ptr<ProgramSession> startSession(Prompts &prompts)
    {
        auto session = SessionTest::startSession(prompts);
        // The projects folder may not exist in a fresh session, so it is created before any
        // project file is written into it.
        QDir().mkpath(session->folders().projectsFolder);
        for (int i = 0; i < 3; ++i) {
            // Project a<i>.dps gets the title "Album i", which becomes the album's name in the
            // collection. Its aMap path has no drive letter, so `firstAlbumWithDrive` does not
            // flag these albums.
            Utf16IniFile ini(session->folders().projectsFolder + QStringLiteral("a%1.dps").arg(i));
            ini.writeString(QStringLiteral("MainPage"), QStringLiteral("Title"), QStringLiteral("Album %1").arg(i));
            ini.writeString(QStringLiteral("Options"), QStringLiteral("aMap"), QStringLiteral("/web/a%1/").arg(i));
        }
        return session;
    }
    // Clicks the first button whose caption matches exactly. A missing button is recorded as a
    // test failure without aborting the test.
    static void click(QWidget &window, const QString &text)
    {
        for (QPushButton *button : window.findChildren<QPushButton *>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    // Album names in collection order, which follows the list's row order after adds and drags.
    static QStringList names(const CollectorWizard &wizard)
    {
        QStringList found;
        for (const CollectedAlbum &album : wizard.collection().albums)
            found << album.name;
        return found;
    }
};

TEST_F(CollectorWizardTest, ChecksEachPageAndFinishWritesThePage)
{
    // Real prompts, so every refusal opens a modal QMessageBox that the timer below must answer.
    QtPrompts prompts;
    // Calls the base `startSession` directly so the projects written next can carry drive-letter
    // paths like "C:\web\a0\", which the album page refuses until they are corrected.
    const auto started = SessionTest::startSession(prompts);
    ProgramSession &session = *started;
    const QString projects = session.folders().projectsFolder;
    QDir().mkpath(projects);
    for (int i = 0; i < 3; ++i) {
        Utf16IniFile ini(projects + QStringLiteral("a%1.dps").arg(i));
        ini.writeString(QStringLiteral("MainPage"), QStringLiteral("Title"), QStringLiteral("Album %1").arg(i));
        ini.writeString(QStringLiteral("Options"), QStringLiteral("aMap"), QStringLiteral("C:\\web\\a%1\\").arg(i));
    }
    CollectorWizard wizard(session, prompts, launcher);
    // With no collect file loaded, the title shows "[none]".
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Collect Albums Wizard [none]"));
    QStringList messages;
    QTimer answer;
    // Every 5 ms, any modal message box is recorded and accepted. Without this, each refusal's
    // modal loop would block the test, and the recorded texts give the order of refusals checked
    // at the end.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    answer.start(5);
    // Clicks every button captioned Next, not just the first one found.
    const auto next = [&] {
        for (QPushButton *button : wizard.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Next"))
                button->click();
        }
    };

    // Title and folder are still empty, so the first page refuses with "Please fill out the
    // required edit boxes." and stays on page 0.
    next();
    EXPECT_EQ(wizard.currentPage(), 0);
    const QString folder = path(QStringLiteral("www/col"));
    QDir().mkpath(folder);
    wizard.setFolder(folder);
    wizard.findChild<QLineEdit *>(QStringLiteral("CollectorTitle"))->setText(QStringLiteral("Trips"));
    auto *pageName = wizard.findChild<QLineEdit *>(QStringLiteral("CollectorPageName"));
    // A name starting with "." counts as hidden and is refused, so the page stays at 0.
    pageName->setText(QStringLiteral(".bashrc"));
    next();
    EXPECT_EQ(wizard.currentPage(), 0) << "not a page's name";
    pageName->setText(QStringLiteral("mainpage.html"));
    next();
    ASSERT_EQ(wizard.currentPage(), 1);
    // No albums yet, so this gives "Please select some Albums."
    next();
    // a2.dps is added twice, but only two rows result (checked below): the duplicate is dropped,
    // and the first-added order Album 2, Album 0 is kept.
    wizard.addAlbums(
        {projects + QStringLiteral("a2.dps"), projects + QStringLiteral("a0.dps"), projects + QStringLiteral("a2.dps")});
    // Both rows carry drive-letter paths, so the step is refused with "Please correct Album
    // Paths."
    next();
    EXPECT_EQ(wizard.currentPage(), 1) << "a drive letter in a path";
    // Correcting both paths lets the step pass.
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("ListViewAlbums"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // `correctPath` changes only the selected rows, so each row is selected alone. Row 0 (Album 2)
    // gets "/web/a0" and row 1 (Album 0) gets "/web/a1".
    for (int i = 0; i < 2; ++i) {
        list->clearSelection();
        list->topLevelItem(i)->setSelected(true);
        wizard.correctPath(QStringLiteral("/web/a%1").arg(i));
    }
    next();
    ASSERT_EQ(wizard.currentPage(), 2);
    // The third page refuses to advance until a collect file has been saved.
    next();
    EXPECT_EQ(wizard.currentPage(), 2) << "not saved yet";
    const QString file = path(QStringLiteral("trips.col"));
    // Saving puts the file's name, not its folder, into the window title.
    ASSERT_TRUE(wizard.saveCollectFile(file));
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Collect Albums Wizard [trips.col]"));
    next();
    ASSERT_EQ(wizard.currentPage(), 3);
    // One message per refusal, in the order they happened: five in all.
    EXPECT_EQ(
        messages,
        (QStringList{QStringLiteral("Please fill out the required edit boxes."),
                     QStringLiteral("\".bashrc\" cannot be the collector page's name: a name that starts with \".\" is hidden."),
                     QStringLiteral("Please select some Albums."), QStringLiteral("Please correct Album Paths."),
                     QStringLiteral("Please save your Collect file.")}));

    // Reading the saved file back yields exactly the wizard's collection, with the rows in the
    // order they were added.
    const std::optional<Collection> saved = ReadCollectFile(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, wizard.collection());
    EXPECT_EQ(saved->albums[0].name, QStringLiteral("Album 2")) << "the chosen order";

    // A second wizard opening the same file ends up with the same collection.
    CollectorWizard reopened(session, prompts, launcher);
    reopened.openCollectFile(file);
    EXPECT_EQ(reopened.collection(), *saved);

    // Finish accepts the dialog and writes mainpage.html into the chosen folder, with the album
    // name in a shortTP cell and the album paths as relative links.
    for (QPushButton *button : wizard.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Finish"))
            button->click();
    }
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    const QString page = QString::fromUtf8(readBytes(folder + QStringLiteral("/mainpage.html")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"shortTP\">Album 2</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"../../../../web/a1/\""))) << page.toStdString();
}

TEST_F(CollectorWizardTest, DraggingMovesOnlyThePressedRowAboveTheRowDroppedOn)
{
    ScriptedPrompts prompts;
    const auto session = startSession(prompts);
    const QString projects = session->folders().projectsFolder;
    // `selected` lists the rows selected before the press, `pressed` is the row under the mouse
    // press, and `order` is the expected name order after the drop.
    struct Case {
        const char *what;
        QList<int> selected;
        int pressed;
        int droppedOn; // -1: below the last row
        QStringList order;
    };
    // For example, in "two selected, one dragged", rows 0 and 2 are selected, row 0 is pressed and
    // dropped on row 2. Only Album 0 moves, landing above Album 2, which gives Album 1, Album 0,
    // Album 2. Dropping below the last row or onto itself leaves the order unchanged.
    const Case cases[] = {
        {"the last row onto the first", {2}, 2, 0, {"Album 2", "Album 0", "Album 1"}},
        {"two selected, one dragged", {0, 2}, 0, 2, {"Album 1", "Album 0", "Album 2"}},
        {"below the last row", {0}, 0, -1, {"Album 0", "Album 1", "Album 2"}},
        {"onto itself", {1}, 1, 1, {"Album 0", "Album 1", "Album 2"}},
    };
    for (const Case &c : cases) {
        // A fresh wizard per case, so each case starts from the order Album 0, Album 1, Album 2.
        CollectorWizard wizard(*session, prompts, launcher);
        // Sized and shown so `visualItemRect` returns real row geometry for the mouse positions.
        wizard.resize(700, 500);
        wizard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        wizard.addAlbums(
            {projects + QStringLiteral("a0.dps"), projects + QStringLiteral("a1.dps"), projects + QStringLiteral("a2.dps")});
        // Folder and title are filled only so the first Next moves on to the album page.
        wizard.setFolder(path(QStringLiteral("www")));
        wizard.findChild<QLineEdit *>(QStringLiteral("CollectorTitle"))->setText(QStringLiteral("Trips"));
        click(wizard, QStringLiteral("Next"));
        ASSERT_EQ(wizard.currentPage(), 1);
        auto *list = wizard.findChild<AlbumRowList *>(QStringLiteral("ListViewAlbums"));
        ASSERT_TRUE(list);
        for (int row : c.selected)
            list->topLevelItem(row)->setSelected(true);
        QWidget *viewport = list->viewport();
        const auto rowPoint = [&](int row) { return list->visualItemRect(list->topLevelItem(row)).center(); };
        // The press decides which single row `dropPressedRowAt` moves, whatever other rows are
        // selected.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(c.pressed));
        // "Below the last row" is a point 2 pixels above the viewport's bottom edge, horizontally
        // level with row 2's centre.
        const QPoint drop = c.droppedOn < 0 ? QPoint(rowPoint(2).x(), viewport->height() - 2) : rowPoint(c.droppedOn);
        // Returns true only when something moved: a real row was hit and it was not the pressed
        // row.
        EXPECT_EQ(list->dropPressedRowAt(drop), c.droppedOn >= 0 && c.droppedOn != c.pressed) << c.what;
        EXPECT_EQ(names(wizard), c.order) << c.what;
        // A move never duplicates or loses an album.
        EXPECT_EQ(wizard.collection().albums.size(), 3u) << c.what;
    }
}

TEST_F(CollectorWizardTest, DialogsRememberTheirFoldersAndTypesAndTheFolderGoesToTheProject)
{
    ScriptedPrompts prompts;
    const auto session = startSession(prompts);
    const QString settingsFile = session->folders().settingsFile;
    const QString projects = session->folders().projectsFolder;
    // Filter indices are remembered beforehand: 1 under "fiop" for the project dialog and 2 under
    // "ficol" for the open-collect dialog.
    RememberFilterIndex(settingsFile, QStringLiteral("fiop"), 1);
    RememberFilterIndex(settingsFile, QStringLiteral("ficol"), 2);
    const StyleKey collectorFolder = keys::collectorFolder;
    CollectorWizard wizard(*session, prompts, launcher);

    const QString folder = path(QStringLiteral("www/col"));
    QDir().mkpath(folder);
    // The scripted prompts hand this folder to the "..." folder dialog.
    prompts.folderChoices.enqueue(folder);
    click(wizard, QStringLiteral("..."));
    EXPECT_EQ(wizard.collection().folderLabel, folder);
    // Choosing the folder also stores it in the project's style under the collector-folder key,
    // with a trailing slash added.
    EXPECT_EQ(session->project().style.text(collectorFolder), folder + u'/');

    // Two files are picked in the order a1, a0, with filter index 0 returned. The rows follow the
    // pick order.
    prompts.fileChoices.enqueue({{projects + QStringLiteral("a1.dps"), projects + QStringLiteral("a0.dps")}, 0});
    click(wizard, QStringLiteral("Add Album to Collection"));
    // The add-album dialog opens with the remembered "fiop" index and in the projects folder.
    EXPECT_EQ(prompts.lastFileRequest.filterIndex, 1) << "the project dialog's type";
    EXPECT_EQ(prompts.lastFileRequest.folder, projects);
    EXPECT_EQ(names(wizard), (QStringList{QStringLiteral("Album 1"), QStringLiteral("Album 0")}));

    // "Save Collect File" without a file asks for one; the chosen name gets ".col".
    prompts.fileChoices.enqueue({{path(QStringLiteral("saved/trips"))}, 1});
    QDir().mkpath(path(QStringLiteral("saved")));
    click(wizard, QStringLiteral("Save Collect File"));
    EXPECT_EQ(wizard.collectFile(), path(QStringLiteral("saved/trips.col")));
    // Compared character for character, including the double space.
    EXPECT_EQ(prompts.lastFileRequest.title, QStringLiteral("Save  Collect File"));
    // The save dialog keeps its own index under "ficols" and its folder, with a trailing slash,
    // under "lopcols".
    EXPECT_EQ(RecallFilterIndex(settingsFile, QStringLiteral("ficols")), 1);
    EXPECT_EQ(RecallDialogFolder(settingsFile, QStringLiteral("lopcols")), path(QStringLiteral("saved/")));
    // The add-album dialog returned index 0, yet the stored "fiop" value stays 1.
    EXPECT_EQ(RecallFilterIndex(settingsFile, QStringLiteral("fiop")), 1) << "never written back";

    // Opening it elsewhere: the folder comes back from the file, and the page it names is reported.
    session->project().style.setText(collectorFolder, QString());
    // The collector page exists, so opening the file must report it through `collectorPageOpened`.
    writeBytes(folder + QStringLiteral("/mainpage.html"), "<html></html>");
    CollectorWizard other(*session, prompts, launcher);
    QStringList opened;
    QObject::connect(&other, &CollectorWizard::collectorPageOpened, [&](const QString &page) { opened << page; });
    prompts.fileChoices.enqueue({{wizard.collectFile()}, 0});
    click(other, QStringLiteral("Open Collect File ..."));
    // The open dialog uses the remembered "ficol" index 2. The returned index 0 and the folder are
    // then stored under "ficol" and "lopcol".
    EXPECT_EQ(prompts.lastFileRequest.filterIndex, 2);
    EXPECT_EQ(RecallFilterIndex(settingsFile, QStringLiteral("ficol")), 0);
    EXPECT_EQ(RecallDialogFolder(settingsFile, QStringLiteral("lopcol")), path(QStringLiteral("saved/")));
    EXPECT_EQ(other.collection(), wizard.collection());
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Collect Albums Wizard [trips.col]"));
    EXPECT_EQ(session->project().style.text(collectorFolder), folder + u'/');
    EXPECT_EQ(opened, QStringList{folder + QStringLiteral("/mainpage.html")});

    // A file that is no collect file changes nothing; a missing page is reported with its path.
    writeBytes(path(QStringLiteral("other.col")), "[Options]\r\ntest=abc\r\n");
    other.findChild<QLineEdit *>(QStringLiteral("CollectorTitle"))->setText(QStringLiteral("Kept"));
    prompts.shown.clear();
    other.openCollectFile(path(QStringLiteral("other.col")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Please open a Collect File")});
    EXPECT_EQ(other.collection().title, QStringLiteral("Kept"));
    EXPECT_EQ(other.collectFile(), wizard.collectFile());
    // With the page removed, reopening shows one message naming its path. The collection still
    // loads, and no second `collectorPageOpened` signal is sent.
    QFile::remove(folder + QStringLiteral("/mainpage.html"));
    prompts.shown.clear();
    other.openCollectFile(wizard.collectFile());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown.front().text.contains(folder + QStringLiteral("/mainpage.html")));
    EXPECT_EQ(other.collection(), wizard.collection()) << "the collect file stays loaded";
    EXPECT_EQ(opened.size(), 1);

    // A page name that is no page's is not read for the code view: the refusal says why.
    Collection outside = wizard.collection();
    outside.pageName = QStringLiteral("../outside.html");
    writeBytes(path(QStringLiteral("www/outside.html")), "<html>not the collector's</html>");
    ASSERT_TRUE(WriteCollectFile(path(QStringLiteral("outside.col")), outside).ok());
    prompts.shown.clear();
    other.openCollectFile(path(QStringLiteral("outside.col")));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("\"../outside.html\" cannot be the collector page's name: it must be "
                                         "a plain file name, without a folder.")});
    // The refused page is never reported as opened.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(CollectorWizardTest, FinishTellsWhereThePageWasWrittenAndEscapeWritesNothing)
{
    ScriptedPrompts prompts;
    const auto session = startSession(prompts);
    const QString folder = path(QStringLiteral("www"));
    QDir().mkpath(folder);
    // Fills the first page, adds one album whose path has no drive letter, saves the collect file
    // and presses Next three times to reach the last page, index 3.
    const auto prepared = [&](CollectorWizard &wizard) {
        wizard.setFolder(folder);
        wizard.findChild<QLineEdit *>(QStringLiteral("CollectorTitle"))->setText(QStringLiteral("Trips"));
        wizard.addAlbums({session->folders().projectsFolder + QStringLiteral("a0.dps")});
        ASSERT_TRUE(wizard.saveCollectFile(path(QStringLiteral("t.col"))));
        for (int i = 0; i < 3; ++i)
            click(wizard, QStringLiteral("Next"));
        ASSERT_EQ(wizard.currentPage(), 3);
    };

    // Runs before the Finish case, which writes to the same folder, so the no-file check below is
    // not disturbed.
    CollectorWizard escaped(*session, prompts, launcher);
    prepared(escaped);
    // Escape still leaves the result Accepted, but writes no page and leaves `writtenPage` empty.
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), QDialog::Accepted);
    EXPECT_TRUE(escaped.writtenPage().isEmpty());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/mainpage.html")));

    CollectorWizard finished(*session, prompts, launcher);
    prepared(finished);
    QStringList written;
    // Finish reports the written page once, and the path matches `writtenPage`.
    QObject::connect(&finished, &CollectorWizard::collectorPageWritten, [&](const QString &page) { written << page; });
    click(finished, QStringLiteral("Finish"));
    EXPECT_EQ(finished.result(), QDialog::Accepted);
    EXPECT_EQ(finished.writtenPage(), folder + QStringLiteral("/mainpage.html"));
    EXPECT_EQ(written, QStringList{finished.writtenPage()});
    EXPECT_TRUE(QFile::exists(finished.writtenPage()));
}

TEST_F(CollectorWizardTest, SelectingARowOffersItsPathForCorrectionAndReloadReadsTheProjectAgain)
{
    ScriptedPrompts prompts;
    const auto session = startSession(prompts);
    const QString projects = session->folders().projectsFolder;
    CollectorWizard wizard(*session, prompts, launcher);
    wizard.addAlbums({projects + QStringLiteral("a0.dps"), projects + QStringLiteral("a1.dps")});
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("ListViewAlbums"));
    auto *box = wizard.findChild<QLineEdit *>(QStringLiteral("EditAlbumPath"));
    // Making row 1 current copies its path into the correction box.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(box->text(), QStringLiteral("/web/a1/"));

    // The corrected path is stored exactly as typed, drive letter included, so
    // `firstAlbumWithDrive` now reports row 1.
    box->setText(QStringLiteral("C:\\web\\a1"));
    click(wizard, QStringLiteral("Add corrected Path to Listview"));
    EXPECT_EQ(wizard.collection().albums[1].path, QStringLiteral("C:\\web\\a1"));
    EXPECT_EQ(wizard.collection().firstAlbumWithDrive(), 1);
    // An empty box leaves the selected row's path unchanged.
    box->clear();
    click(wizard, QStringLiteral("Add corrected Path to Listview"));
    EXPECT_EQ(wizard.collection().albums[1].path, QStringLiteral("C:\\web\\a1")) << "an empty box changes nothing";

    // Reload rereads aMap from the selected row's project file, undoing the correction.
    click(wizard, QStringLiteral("Reload Album Path"));
    EXPECT_EQ(wizard.collection().albums[1].path, QStringLiteral("/web/a1/"));
    EXPECT_EQ(wizard.collection().albums[0].path, QStringLiteral("/web/a0/"));

    // With nothing selected, neither correcting nor reloading touches any row.
    list->clearSelection();
    box->setText(QStringLiteral("/elsewhere"));
    click(wizard, QStringLiteral("Add corrected Path to Listview"));
    click(wizard, QStringLiteral("Reload Album Path"));
    EXPECT_EQ(wizard.collection().albums[1].path, QStringLiteral("/web/a1/")) << "no row selected";
}

// The selected album row reads as well as the others: its text stands out from its own background,
// which differs from an unselected row's.
TEST_F(CollectorWizardTest, TheSelectedAlbumRowIsReadable)
{
    ScriptedPrompts prompts;
    const auto session = startSession(prompts);
    const QString projects = session->folders().projectsFolder;
    QDir().mkpath(path(QStringLiteral("www")));
    CollectorWizard wizard(*session, prompts, launcher);
    wizard.addAlbums(
        {projects + QStringLiteral("a0.dps"), projects + QStringLiteral("a1.dps"), projects + QStringLiteral("a2.dps")});
    wizard.setFolder(path(QStringLiteral("www")));
    wizard.findChild<QLineEdit *>(QStringLiteral("CollectorTitle"))->setText(QStringLiteral("Trips"));
    wizard.show();
    click(wizard, QStringLiteral("Next"));
    ASSERT_EQ(wizard.currentPage(), 1);
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("ListViewAlbums"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    list->setCurrentItem(list->topLevelItem(1));
    // Checked both with and without focus on the list, since a selected row can be drawn
    // differently in each state.
    for (const bool focused : {true, false}) {
        if (focused)
            list->setFocus();
        else
            list->clearFocus();
        QApplication::processEvents();
        const QImage shown = list->viewport()->grab().toImage();
        // Saves the grabbed viewport as a PNG only when KELMO_SCREENSHOTS names a folder.
        if (!qEnvironmentVariableIsEmpty("KELMO_SCREENSHOTS"))
            shown.save(qEnvironmentVariable("KELMO_SCREENSHOTS") + QStringLiteral("/albums-%1.png").arg(focused));
        const auto rowColours = [&](int row) {
            // The album name's cell, inside its grid lines.
            const QRect cell = list->visualItemRect(list->topLevelItem(row)).adjusted(2, 2, -2, -2) &
                QRect(0, 0, list->columnWidth(0) - 2, shown.height());
            // A histogram of pixel colours inside the cell.
            QHash<QRgb, int> count;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ++count[shown.pixel(x, y)];
            return count;
        };
        const auto background = [](const QHash<QRgb, int> &count) {
            // Dereferencing a QHash iterator yields its value, so this picks the most frequent
            // colour and takes its key as the background.
            return std::max_element(count.cbegin(), count.cend()).key();
        };
        const QHash<QRgb, int> selected = rowColours(1);
        const QColor face(background(selected));
        // The selected row's background must differ from the unselected row 0's background.
        EXPECT_NE(background(selected), background(rowColours(0))) << "focused " << focused;
        int text = 0;
        for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
            const QColor colour(it.key());
            // Largest per-channel distance from the background. For example, black text on a white
            // face gives 255. Only pixels more than 100 away count as text, and more than 10 of
            // them are required.
            const int difference = std::max({std::abs(colour.red() - face.red()), std::abs(colour.green() - face.green()),
                                             std::abs(colour.blue() - face.blue())});
            if (difference > 100)
                text += it.value();
        }
        EXPECT_GT(text, 10) << "focused " << focused << ": the selected row's text vanishes into its background";
    }
}
