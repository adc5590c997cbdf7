/*
 * Tests for the workspace's pieces: cell geometry arithmetic, picture order keys, and how the
 * thumbnail grid, description panel, effect preview, transform page, view bar, colour magnifier
 * and main window behave. The WorkspaceTest fixture starts a session with scripted prompts, makes
 * a saved project with the command-line tool, loads it through ProjectLifecycle and shows widgets
 * over it. Each test then drives those widgets with synthetic mouse and key events. It checks the
 * project's pictures, style keys and modified mark, and the files on disk. A list widget shared by
 * the fixture and the grid carries the selection, so selecting rows there selects pictures.
 */
#include "commands/PictureOrder.h"
#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "ui/ColourMagnifier.h"
#include "ui/DescriptionPanel.h"
#include "ui/EffectPreviewWindow.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompts.h"
#include "ui/ThumbnailGrid.h"
#include "ui/TransformPage.h"
#include "ui/WorkspaceViewBar.h"

#include "ScriptedPrompts.h"
#include "SessionTest.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <exiv2/exiv2.hpp>

#include <atomic>
#include <functional>
#include <memory>

using namespace kelmo;

namespace {

// Writes a JPEG of the given size. The base hue comes from seed, so seed 2 gives 2 * 37 % 360 =
// 74. The image carries seed * 40 small bright squares, so seed 0 is a plain fill and higher seeds
// add detail; the size-sorting tests rely on that spread.
void writePhoto(const QString &path, int seed, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(seed * 37 % 360, 160, 200));
    // Different amounts of detail give different file sizes.
    for (int i = 0; i < seed * 40; ++i)
        painter.fillRect(QRect((i * 53) % size.width(), (i * 29) % size.height(), 3, 3), QColor::fromHsv(i * 11 % 360, 255, 255));
    // Painting is ended before the image is saved, so every square is in the saved pixels.
    painter.end();
    ASSERT_TRUE(image.save(path, "JPG", 90));
}

// Builds a mouse event with both the local point and its global position and delivers it at once
// with sendEvent, so its effect is visible on return without running the event loop. button is the
// one that changed; buttons are those still held afterwards: LeftButton for a press or a drag
// move, NoButton for a release.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Every file under a folder with its bytes.
QHash<QString, QByteArray> snapshot(const QStringList &folders)
{
    QHash<QString, QByteArray> files;
    for (const QString &folder : folders) {
        // Hidden files and subfolders count, and keys are full paths, so comparing two snapshots
        // shows any file added, removed or rewritten below the folders.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(file, readBytes(file));
        }
    }
    return files;
}

}

// The figures fit these rules. A panel is 130 wide (110 + 20), and 83 + 20 + 54 = 157 tall with a
// label or 83 + 20 + 10 = 113 without. Cell (1, 1) starts at x = 2 + 130 + 2 = 134. A labelled
// grid starts at y = 0 and a plain one at the spacing, and each row below adds one scroll step: 0
// + 159 and 2 + 115 = 117.
TEST(CellGeometry, PlacesCellsAndCountsColumnsAsTheWorkspaceNumbersSay)
{
    const CellGeometry labelled{110, 83, 2, true};
    const CellGeometry plain{110, 83, 2, false};
    EXPECT_EQ(labelled.panel(1, 1), QRect(134, 159, 130, 157));
    EXPECT_EQ(plain.panel(1, 1), QRect(134, 117, 130, 113));
    EXPECT_EQ(labelled.panel(0, 0).topLeft(), QPoint(2, 0));
    EXPECT_EQ(plain.panel(0, 0).topLeft(), QPoint(2, 2));
    EXPECT_EQ(labelled.scrollStep(), 2 + 83 + 20 + 54);
    EXPECT_EQ(plain.scrollStep(), 2 + 83 + 20 + 10);
    // Halvings truncate: (20 + 110 - 99) / 2 = 15, (20 + 83 - 74 + 10) / 2 = 19.
    EXPECT_EQ(labelled.thumbnailOffset(QSize(99, 74)), QPoint(15, 19));

    struct Case {
        int width, columns;
    };
    // These widths fit one column per 130 + 2 + 5 = 137 pixels, rounded down: 274 gives 2 but 273
    // gives 1, 712 gives 5 and 1000 gives 7. Any width under one step, even 0, still gives 1
    // column.
    for (const Case c : {Case{712, 5}, Case{136, 1}, Case{137, 1}, Case{274, 2}, Case{273, 1}, Case{1000, 7}, Case{0, 1}})
        EXPECT_EQ(labelled.columnsFor(c.width), c.columns) << c.width;
    // The extra parentheses keep the commas of the braced initializer from splitting the macro's
    // arguments. With no spacing the step is 130 + 5 = 135.
    EXPECT_EQ((CellGeometry{110, 83, 0, true}.columnsFor(712)), 712 / 135);
}

TEST(PictureOrder, SizeKeysArePaddedAndNamesCompareByCase)
{
    QTemporaryDir dir;
    AlbumProject project;
    for (const auto &[name, size] : {std::pair{"B.jpg", 12000}, std::pair{"a.jpg", 900}}) {
        const QString path = dir.filePath(QLatin1String(name));
        // Files of 12000 and 900 bytes; the upper-case name is the larger file, so size order and
        // name order disagree.
        writeBytes(path, QByteArray(size, 'x'));
        project.images.push_back(project.entryFor(path));
    }
    // An entry for a file that does not exist gets size -1, padded to "000-1" just as 900 pads to
    // "00900". Keys have five characters and come out in the project's order, not sorted.
    project.images.push_back(project.entryFor(dir.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_EQ(SortKeys(project, SortKey::Size, QStringLiteral("yyyy-mm-dd")),
              (QStringList{QStringLiteral("12000"), QStringLiteral("00900"), QStringLiteral("000-1")}));
    // The missing entry is removed before sorting, so the sorts below see only the two real files.
    project.images.pop_back();

    SortPictures(project, SortKey::Size, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(project.images[0].fileName, QStringLiteral("a.jpg"));
    // Name order compares character codes, 'B' being 0x42 and 'a' 0x61. The key last sorted by is
    // kept in the style as "[name]".
    SortPictures(project, SortKey::Name, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(project.images[0].fileName, QStringLiteral("B.jpg")) << "upper case sorts first";
    EXPECT_EQ(project.style.text(keys::sortedBy), QStringLiteral("[name]"));
}

// Gives each test a started session with scripted prompts, a ProjectLifecycle over it, and a list
// the grid fills with one row per picture. Tests call openProject before building any widget.
class WorkspaceTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        session = startSession(prompts);
        // Turned off after the session has started, before any main window is built in a test.
        session->settings().openLastProject = false;
        // The rules take the session's data folder before the lifecycle is built from them.
        rules.dataFolder = session->folders().dataFolder;
        lifecycle = std::make_unique<ProjectLifecycle>(*session, rules);
        // Extended selection lets several rows be selected at once. The Ctrl, Shift and Delete
        // tests need this, since the grid's selection is the selection of this list.
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    // A saved project of count photos, made by kelmo-cli as the wizard's Finish does, then opened.
    void openProject(int count)
    {
        const QString photos = path(QStringLiteral("photos"));
        QDir().mkpath(photos);
        for (int i = 0; i < count; ++i)
            writePhoto(photos + QStringLiteral("/photo%1.jpg").arg(i), i, {320, 240});
        // Photos are 320 by 240 with seeds 0 to count - 1, so photo0 is the plainest. The command
        // saves the project file under the user data folder, and load reads it from there.
        const CliRun run = runCli({QStringLiteral("new"), QStringLiteral("--photos"), photos, QStringLiteral("--album"),
                                   path(QStringLiteral("album")), QStringLiteral("--project"), QStringLiteral("Trip")},
                                  userDataFolder());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_TRUE(lifecycle->load(userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Trip.dps")));
        // Stops the test unless every photo became one picture of the project.
        ASSERT_EQ(int(project().images.size()), count);
    }

    AlbumProject &project() { return session->project(); }

    // File names in the project's current order, used to see whether a move, drag or delete
    // changed the order.
    QStringList fileNames()
    {
        QStringList names;
        for (const ImageEntry &entry : project().images)
            names << entry.fileName;
        return names;
    }

    // A shown grid over the open project.
    std::unique_ptr<ThumbnailGrid> showGrid(QSize size = {900, 600})
    {
        // The grid gets the fixture's list to fill. It is sized and shown before rebuild, so
        // rebuild lays out cells for that size.
        auto grid = std::make_unique<ThumbnailGrid>(*session, *lifecycle, &list);
        grid->resize(size);
        grid->show();
        grid->rebuild();
        return grid;
    }

    // The main window over the open project, after its start-up.
    std::unique_ptr<MainWindow> showWindow()
    {
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. A
        // start-up that does not finish still returns the window.
        auto window = std::make_unique<MainWindow>(*session, windowPrompts);
        window->resize(1100, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !session->isStarting(); }));
        return window;
    }

    static QPoint thumbnailPoint(const ThumbnailGrid &grid, int index)
    {
        // The vertical scroll value is subtracted from the thumbnail's centre to give a point in
        // the viewport, where the mouse events are sent.
        return grid.thumbnailRect(index).center() - QPoint(0, grid.verticalScrollBar()->value());
    }

    // Answers queued here are handed out in turn when the workspace asks a question; the texts
    // asked are recorded.
    ScriptedPrompts prompts;
    QtPrompts windowPrompts;
    std::unique_ptr<ProgramSession> session;
    ValueRules rules;
    std::unique_ptr<ProjectLifecycle> lifecycle;
    // Shared with the grid: selecting rows here selects pictures there.
    QListWidget list;
};

TEST_F(WorkspaceTest, ClicksWithCtrlAndShiftSelectAndTheLabelsFollow)
{
    openProject(8);
    auto grid = showGrid();
    QWidget *view = grid->viewport();
    EXPECT_EQ(list.count(), 8);
    // At least two columns, so that Down below moves by a whole row and not just to the next
    // picture.
    EXPECT_GE(grid->columns(), 2);

    sendMouse(view, QEvent::MouseButtonPress, thumbnailPoint(*grid, 1), Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, thumbnailPoint(*grid, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({1}));
    EXPECT_EQ(grid->currentPicture(), 1);
    // The label reads "Selected :" then the count, then "#" and the number of pictures.
    EXPECT_EQ(grid->selectionLabel()->text(), QStringLiteral("Selected :1 # 8"));
    // The info label names the picture's thumbnail file, th_ before the photo's name.
    EXPECT_TRUE(grid->infoLabel()->text().startsWith(QStringLiteral("[ info:  th_photo1.jpg,  ")))
        << grid->infoLabel()->text().toStdString();

    // Shift extends from the last plainly clicked picture, 1, through 4.
    sendMouse(view, QEvent::MouseButtonPress, thumbnailPoint(*grid, 4), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({1, 2, 3, 4}));
    sendMouse(view, QEvent::MouseButtonPress, thumbnailPoint(*grid, 6), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({1, 2, 3, 4, 6}));
    sendMouse(view, QEvent::MouseButtonPress, thumbnailPoint(*grid, 2), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({1, 3, 4, 6})) << "Ctrl-click on a selected picture deselects it";
    EXPECT_EQ(grid->selectionLabel()->text(), QStringLiteral("Selected :4 # 8"));

    // A press on the panel beside the thumbnail selects too; a right press there does nothing.
    const QPoint panelCorner = grid->panelRect(5).topLeft() + QPoint(3, 3);
    // The press lands three pixels inside the panel's corner, away from the thumbnail. A right
    // press there leaves the selection as it was.
    sendMouse(view, QEvent::MouseButtonPress, panelCorner, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({1, 3, 4, 6}));
    sendMouse(view, QEvent::MouseButtonPress, panelCorner, Qt::LeftButton, Qt::LeftButton);
    // A plain left press replaces the whole selection.
    EXPECT_EQ(grid->selectedPictures(), QList<int>({5}));

    // Shift+End extends from the current picture, 5, to the last one.
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({5, 6, 7}));
    QTest::keyClick(grid.get(), Qt::Key_Home);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({0}));
    // Down moves the current picture one row, from 0 to index columns.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->currentPicture(), grid->columns());
    // With every picture selected, the label shows "all" in place of a count.
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->selectionLabel()->text(), QStringLiteral("Selected : all"));
}

TEST_F(WorkspaceTest, ColumnsFollowTheWidthWithoutMarkingTheProject)
{
    openProject(3);
    auto grid = showGrid({900, 400});
    const CellGeometry cells = grid->geometryNow();
    EXPECT_EQ(grid->columns(), cells.columnsFor(grid->viewport()->width()));
    // The new width is one column step (spacing + panel width + 5) plus 60 pixels, which is under
    // two steps, and the viewport is narrower still. processEvents lets the grid handle the
    // resize.
    grid->resize(cells.spacing + cells.panelWidth() + 5 + 60, 400);
    QApplication::processEvents();
    EXPECT_EQ(grid->columns(), cells.columnsFor(grid->viewport()->width()));
    EXPECT_LE(grid->columns(), 2);
    // The picture at index columns is the first of the second row, so its panel top matches cell
    // (0, 1).
    EXPECT_EQ(grid->panelRect(grid->columns()).top(), cells.panel(0, 1).top()) << "the next picture starts a row";
    // A column count that changes with the width does not mark the project modified.
    EXPECT_FALSE(project().state.isModified());
}

TEST_F(WorkspaceTest, DraggingMovesAPictureOnlyOnceFarEnoughAndOnlyOntoAnother)
{
    openProject(6);
    auto grid = showGrid();
    QWidget *view = grid->viewport();
    const QStringList before = fileNames();
    // Each drag first moves exactly kDragThreshold to the right, so the move counts as a drag,
    // then moves to the target and releases there.
    const auto drag = [&](int source, QPoint to) {
        const QPoint from = thumbnailPoint(*grid, source);
        sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(view, QEvent::MouseMove, from + QPoint(ThumbnailGrid::kDragThreshold, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };

    // Seven pixels is no drag, even when released over another thumbnail's place.
    const QPoint first = thumbnailPoint(*grid, 0);
    sendMouse(view, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, first + QPoint(7, 7), Qt::NoButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, thumbnailPoint(*grid, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(fileNames(), before);

    drag(2, thumbnailPoint(*grid, 2));
    EXPECT_EQ(fileNames(), before) << "onto itself";
    const QRect last = grid->panelRect(5);
    // Released to the right of the last panel, then below the last row. Neither point is on a
    // picture, so neither drag moves anything.
    drag(1, QPoint(last.right() + 40, last.center().y()));
    drag(1, QPoint(20, grid->panelRect(5).bottom() + 80));
    EXPECT_EQ(fileNames(), before) << "past the end";
    EXPECT_FALSE(project().state.isModified());

    // Dropping picture 0 on picture 3 takes it out and puts it at index 3, so pictures 1 to 3 move
    // up one. The selection and the list row follow the moved picture.
    drag(0, thumbnailPoint(*grid, 3));
    EXPECT_EQ(fileNames(), (QStringList{before[1], before[2], before[3], before[0], before[4], before[5]}));
    EXPECT_EQ(grid->selectedPictures(), QList<int>({3}));
    EXPECT_EQ(list.item(3)->text(), before[0]);
    // A move by hand replaces the recorded sort key with five spaces.
    EXPECT_EQ(project().style.text(keys::sortedBy), QStringLiteral("     "));
}

TEST_F(WorkspaceTest, MovingUpAndDownStopsAtTheEnds)
{
    openProject(4);
    auto grid = showGrid();
    const QStringList before = fileNames();
    // Moves act on the current picture. With the first current, moving up changes nothing and
    // leaves the project unmarked; with the last current, moving down changes nothing.
    grid->selectOnly(0);
    grid->setCurrent(0);
    grid->moveUp();
    EXPECT_EQ(fileNames(), before);
    EXPECT_FALSE(project().state.isModified());
    grid->setCurrent(3);
    grid->moveDown();
    EXPECT_EQ(fileNames(), before);

    // From index 3, moving up swaps pictures 2 and 3 and the current picture follows to 2. Only
    // this real move marks the project.
    grid->moveUp();
    EXPECT_EQ(fileNames(), (QStringList{before[0], before[1], before[3], before[2]}));
    EXPECT_EQ(grid->currentPicture(), 2);
    EXPECT_TRUE(project().state.isModified());
}

TEST_F(WorkspaceTest, SortingTwiceByTheSameKeyReversesTheOrder)
{
    openProject(5);
    auto grid = showGrid();
    grid->sort(SortKey::Size);
    // Size keys are padded, so sorting them as text gives size order; the keys must already come
    // out in that ascending order.
    QStringList keys = SortKeys(project(), SortKey::Size, session->settings().dateFormat);
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    // The sizes must differ, or a reversed order would look the same as the first.
    EXPECT_NE(keys.front(), keys.back()) << "the photos differ in size";
    // A second sort by the same key reverses the order, so the keys now come out descending.
    grid->sort(SortKey::Size);
    keys = SortKeys(project(), SortKey::Size, session->settings().dateFormat);
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    // keys::sortedBy still names the namespace member, because lookup of a name before :: ignores
    // the local variable keys.
    EXPECT_EQ(project().style.text(keys::sortedBy), QStringLiteral("[size]"));
    // The list is refilled in the new order, and sorting marks the project.
    EXPECT_EQ(list.item(0)->text(), project().images[0].fileName);
    EXPECT_TRUE(project().state.isModified());
}

TEST_F(WorkspaceTest, DeletingKeepsEveryPictureItsOwnDataAndDeletesOnlyWhatKelmoWrote)
{
    openProject(8);
    // Every picture gets its own short description and EXIF text, so a delete that shifted data
    // between entries would show below.
    for (int i = 0; i < 8; ++i) {
        project().setShortDescription(i, QStringLiteral("short %1").arg(i));
        project().images[std::size_t(i)].exifText = QStringLiteral("exif %1").arg(i);
    }
    const std::vector<ImageEntry> before = project().images;
    const QString imagesFolder = project().style.text(keys::imagesFolder);
    // The web image of picture 5 was replaced by the user's own file: it must stay.
    const QString usersFile = imagesFolder + before[4].webImageName;
    ASSERT_TRUE(QFileInfo::exists(usersFile));
    // The web image of the entry at index 4 gets contents of its own, which the delete must keep.
    writeBytes(usersFile, "the user's own picture");

    auto grid = showGrid();
    // Picture 1 is selected through the grid and picture 4 is added through the shared list; the
    // delete acts on both.
    grid->selectOnly(1);
    list.item(4)->setSelected(true);
    // The first confirmation is answered No, the second Yes.
    prompts.answers.enqueue(Answer::No);
    grid->deleteSelected();
    EXPECT_EQ(project().images.size(), 8u) << "No keeps everything";

    prompts.answers.enqueue(Answer::Yes);
    grid->deleteSelected();
    ASSERT_EQ(project().images.size(), 6u);
    // kept walks the six remaining entries while i walks the eight old ones, skipping the deleted
    // 1 and 4, so each remaining entry is checked against its own old data.
    int kept = 0;
    for (int i = 0; i < 8; ++i) {
        if (i == 1 || i == 4)
            continue;
        const ImageEntry &entry = project().images[std::size_t(kept++)];
        EXPECT_EQ(entry.fileName, before[std::size_t(i)].fileName);
        EXPECT_EQ(entry.descriptions.shortDescription(), QStringLiteral("short %1").arg(i));
        EXPECT_EQ(entry.exifText, QStringLiteral("exif %1").arg(i));
        EXPECT_EQ(entry.webImageName, before[std::size_t(i)].webImageName);
        EXPECT_TRUE(QFileInfo::exists(entry.thumbnailPath));
    }
    for (const int gone : {1, 4}) {
        EXPECT_TRUE(QFileInfo::exists(before[std::size_t(gone)].originalPath)) << "originals are never deleted";
        EXPECT_FALSE(QFileInfo::exists(before[std::size_t(gone)].thumbnailPath));
    }
    // Picture 1's web image is deleted, while picture 4's overwritten one keeps the user's bytes.
    EXPECT_FALSE(QFileInfo::exists(imagesFolder + before[1].webImageName));
    EXPECT_EQ(readBytes(usersFile), QByteArray("the user's own picture"));
    EXPECT_EQ(list.count(), 6);
    // The confirmation question was shown with this text.
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Are you sure to delete the selected thumbnails")));
}

TEST_F(WorkspaceTest, DescriptionEditsAreStoredOnLeavingTheBoxAndMarkTheProject)
{
    openProject(3);
    // EXIF text is stored with <br> between lines, and the panel shows it with newlines.
    project().images[1].exifText = QStringLiteral("File Name: photo1.jpg<br>Flash: No");
    DescriptionPanel panel(*session, *lifecycle);
    panel.show();
    panel.showPicture(1);
    auto *shortBox = panel.findChild<QLineEdit *>(QStringLiteral("EditShortDesc"));
    auto *longBox = panel.findChild<QPlainTextEdit *>(QStringLiteral("EditLongDesc"));
    auto *exifBox = panel.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    ASSERT_TRUE(shortBox && longBox && exifBox);
    EXPECT_EQ(exifBox->toPlainText(), QStringLiteral("File Name: photo1.jpg\nFlash: No"));
    // Only showing a picture does not mark the project.
    EXPECT_FALSE(project().state.isModified());

    shortBox->selectAll();
    // The short description is trimmed when stored, and the long one's newlines are stored as
    // <br>. storePending reports that it stored them.
    QTest::keyClicks(shortBox, QStringLiteral("  Beach  "));
    longBox->setPlainText(QStringLiteral("one\ntwo\nthree"));
    EXPECT_TRUE(panel.storePending());
    EXPECT_EQ(project().shortDescription(1), QStringLiteral("Beach"));
    EXPECT_EQ(project().images[1].descriptions.heldLongDescription(), QStringLiteral("one<br>two<br>three"));
    EXPECT_TRUE(project().state.isModified());

    // Showing the picture again turns the stored <br> back into newlines.
    panel.showPicture(1);
    EXPECT_EQ(longBox->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    shortBox->selectAll();
    QTest::keyClicks(shortBox, QStringLiteral("say \"hi\""));
    // A short description with double quotes is refused. storePending returns false, the stored
    // text stays "Beach", and the user is told why.
    EXPECT_FALSE(panel.storePending());
    EXPECT_EQ(project().shortDescription(1), QStringLiteral("Beach"));
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Double Quotes are not allowed")));

    // setText does not emit textEdited, which comes only from user edits, so the signal is emitted
    // by hand for the panel to take up the new text.
    shortBox->setText(QStringLiteral("my DOG-walk at_home"));
    Q_EMIT shortBox->textEdited(shortBox->text());
    panel.findChild<QPushButton *>(QStringLiteral("BtnCopyS2L"))->click();
    EXPECT_EQ(project().longDescription(1), QStringLiteral("my DOG-walk at_home"));
    // Proper case capitalizes the first letter and each letter after a space, '-' or '_', and
    // lowers the rest. So "my DOG-walk at_home" becomes "My Dog-Walk At_Home" in both the project
    // and the box.
    panel.findChild<QPushButton *>(QStringLiteral("BtnProperSD"))->click();
    EXPECT_EQ(project().shortDescription(1), QStringLiteral("My Dog-Walk At_Home"));
    EXPECT_EQ(shortBox->text(), QStringLiteral("My Dog-Walk At_Home"));
}

TEST_F(WorkspaceTest, ReplaceAddAndUndoFillEveryPicturesDescription)
{
    openProject(3);
    DescriptionPanel panel(*session, *lifecycle);
    panel.showPicture(0);
    StyleSettings &style = project().style;
    // With the numeric EXIF choice and the prefix "Photo " inserted, Replace numbers the pictures
    // from 1. Index 2 gets "Photo 3", and the shown picture 0 gets "Photo 1".
    setChoice(style, keys::exifChoice, ExifChoice::Numeric);
    style.setText(keys::insertedPrefix, QStringLiteral("Photo "));
    style.setFlag(keys::insertWithPrefixAndSuffix, true);
    auto *undo = panel.findChild<QPushButton *>(QStringLiteral("BtnUndoShortDes"));
    // Undo stays off until a Replace has left something to undo.
    EXPECT_FALSE(undo->isEnabled());
    panel.findChild<QPushButton *>(QStringLiteral("BtnReplaceEXIF"))->click();
    EXPECT_EQ(project().shortDescription(2), QStringLiteral("Photo 3"));
    EXPECT_EQ(panel.findChild<QLineEdit *>(QStringLiteral("EditShortDesc"))->text(), QStringLiteral("Photo 1"));
    EXPECT_TRUE(undo->isEnabled());
    // Undo brings back the short descriptions from before Replace, here each file's base name, and
    // then switches itself off again.
    undo->click();
    EXPECT_EQ(project().shortDescription(2), QStringLiteral("photo2")) << "the wizard's text comes back";
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(WorkspaceTest, EffectPreviewCloseRestoresTheSavedEffectWithoutTheModifiedMark)
{
    openProject(2);
    const StyleKey effect = keys::thumbnailEffect;
    const StyleKey amount = keys::thumbnailEffectAmount;
    const int savedEffect = project().style.integer(effect);
    const int savedAmount = project().style.integer(amount);
    // The preview is built before the edits below; closing it must put back the values read above.
    EffectPreviewWindow preview(*session);
    project().style.setInteger(effect, 3);
    project().style.setInteger(amount, savedAmount + 4);
    // Marks the project as if the user had edited the effect settings.
    project().state.setModified(true);
    // For a 100 by 75 preview, the window is that width plus kBorder and the picture starts 20
    // pixels in.
    preview.showPreview(0, {100, 75});
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.pictureSize(), QSize(100, 75));
    EXPECT_EQ(preview.width(), 100 + EffectPreviewWindow::kBorder);
    EXPECT_EQ(preview.pictureRect().left(), 20);

    // Close hides the window, returns the effect and its amount to their saved values, and clears
    // the modified mark.
    preview.findChild<QPushButton *>(QStringLiteral("BtnClose"))->click();
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(project().style.integer(effect), savedEffect);
    EXPECT_EQ(project().style.integer(amount), savedAmount);
    EXPECT_FALSE(project().state.isModified());

    // With previews off in the settings, showPreview does not show the window.
    session->settings().previewEffects = false;
    preview.showPreview(0, {100, 75});
    EXPECT_FALSE(preview.isVisible()) << "previews switched off";
}

TEST_F(WorkspaceTest, TransformWithoutSaveOriginalImageLeavesEveryFileUnchanged)
{
    openProject(2);
    // With saving off, transforms change only the shown picture and write no file.
    session->settings().saveOriginalImage = false;
    TransformPage page(*session, *lifecycle);
    page.resize(600, 400);
    page.show();
    auto *rotate = page.findChild<QPushButton *>(QStringLiteral("TBRotate90CW"));
    // Before any picture is shown, a rotation has nothing to act on and the shown picture stays
    // empty.
    rotate->click();
    EXPECT_TRUE(page.shownPicture().isEmpty()) << "nothing shown yet: [none]";

    // The photos, album and user data folders are recorded, so a write to any of them shows in the
    // comparison.
    const QStringList folders{path(QStringLiteral("photos")), path(QStringLiteral("album")), userDataFolder()};
    const auto before = snapshot(folders);
    page.showPicture(0);
    EXPECT_EQ(QImage::fromData(page.shownPicture()).size(), QSize(320, 240));
    // A quarter turn makes the 320 by 240 shown picture 240 by 320.
    rotate->click();
    EXPECT_EQ(QImage::fromData(page.shownPicture()).size(), QSize(240, 320));
    page.findChild<QPushButton *>(QStringLiteral("bFlipHorizontal"))->click();
    EXPECT_EQ(snapshot(folders), before);
    EXPECT_FALSE(project().state.isModified());

    // With it on, the original turns and its thumbnail is made again.
    page.findChild<QCheckBox *>(QStringLiteral("cbSaveOrgImage"))->setChecked(true);
    page.findChild<QPushButton *>(QStringLiteral("TBRotate90CCW"))->click();
    // With saving on, the turn is written to the original, which stands 240 by 320, and its remade
    // thumbnail is taller than wide.
    EXPECT_EQ(QImage(project().images[0].originalPath).size(), QSize(240, 320));
    const QSize thumbnail = QImage(project().images[0].thumbnailPath).size();
    EXPECT_GT(thumbnail.height(), thumbnail.width());
    // The transform neither adds nor drops pictures.
    EXPECT_EQ(project().images.size(), 2u);
}

// A photo whose tag says to turn it a quarter clockwise shows upright, and a transform turns it
// from there: clockwise once more, it stands upside down as stored, with the tag gone.
TEST_F(WorkspaceTest, TheTransformPageShowsAndTurnsThePictureAsItStands)
{
    openProject(1);
    session->settings().saveOriginalImage = false;
    {
        // The image handle is released at the end of this block, after writeMetadata has put the
        // orientation tag into the file the page then reads.
        auto image = Exiv2::ImageFactory::open(project().images[0].originalPath.toStdString());
        image->readMetadata();
        image->exifData()["Exif.Image.Orientation"] = std::uint16_t{6};
        image->writeMetadata();
    }
    TransformPage page(*session, *lifecycle);
    page.resize(600, 400);
    page.show();
    page.findChild<QComboBox *>(QStringLiteral("cbScaleImage"))->setCurrentIndex(1);
    // Reads the size of the pixmap in the label inside the ImageEnView1 scroll area, which is the
    // picture as displayed.
    const auto shown = [&] {
        return qobject_cast<QLabel *>(page.findChild<QScrollArea *>(QStringLiteral("ImageEnView1"))->widget())->pixmap().size();
    };
    page.showPicture(0);
    // The stored 320 by 240 photo is displayed upright as 240 by 320 because of its tag.
    EXPECT_EQ(shown(), QSize(240, 320));
    page.findChild<QPushButton *>(QStringLiteral("TBRotate90CW"))->click();
    // After the turn, both the shown bytes and the displayed pixmap are 320 by 240.
    EXPECT_EQ(QImage::fromData(page.shownPicture()).size(), QSize(320, 240));
    EXPECT_EQ(shown(), QSize(320, 240));
}

// However the transform page is reached, it starts empty, so a transform has no earlier picture
// to act on; Transform Images loads the current one.
TEST_F(WorkspaceTest, ReachingTheTransformPageClearsIt)
{
    openProject(2);
    // Saving is on, so a transform that reached a picture would change the original; the byte
    // comparison below catches that.
    session->settings().saveOriginalImage = true;
    const QString original = project().images[0].originalPath;
    const QByteArray before = readBytes(original);
    // Local prompts for this window, hiding the fixture's member of the same name.
    QtPrompts windowPrompts;
    MainWindow window(*session, windowPrompts);
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isStarting(); }));
    // Label144 shows the path of the picture loaded on the transform page, or "[none]".
    auto *label = window.findChild<QLabel *>(QStringLiteral("Label144"));
    auto *next = window.findChild<QPushButton *>(QStringLiteral("BtnNextPage"));
    auto *previous = window.findChild<QPushButton *>(QStringLiteral("BtnPreviousPage"));
    auto *pageNumber = window.findChild<QLabel *>(QStringLiteral("LabelPageNumber"));
    auto *rotate = window.findChild<QPushButton *>(QStringLiteral("TBRotate90CW"));
    // Each leaves the transform page and comes back to it one way.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Previous Page",
         [&] {
             next->click();
             previous->click();
         }},
        {"Next Page",
         [&] {
             previous->click();
             next->click();
         }},
        {"the page number",
         [&] {
             previous->click();
             // The page number label acts on a mouse release.
             sendMouse(pageNumber, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
         }},
    };
    for (const auto &[way, reach] : ways) {
        SCOPED_TRACE(way);
        // Each time round, Transform Images loads the current picture, here the first.
        window.action(MainAction::TransformImages)->trigger();
        ASSERT_EQ(label->text(), original);
        reach();
        // Whichever way was taken, the stack is back at index 14 with nothing loaded, so the
        // rotation has no picture and the original keeps its bytes.
        EXPECT_EQ(window.findChild<QStackedWidget *>(QStringLiteral("PageControlex"))->currentIndex(), 14);
        EXPECT_EQ(label->text(), QStringLiteral("[none]"));
        rotate->click();
        EXPECT_EQ(readBytes(original), before);
    }
    // The modified mark is cleared before the window is destroyed at the end of the test.
    project().state.setModified(false);
}

TEST(ColourMagnifier, PutsTheColourUnderThePointerOnTheClipboard)
{
    // Red, green and blue are written as two upper-case hex digits each, so 255, 8, 171 gives FF,
    // 08, AB.
    EXPECT_EQ(ColourMagnifier::colourText(QColor(255, 8, 171)), QStringLiteral("#FF08AB"));
    QWidget red;
    // A window filled with one colour, shown and exposed, so the screen holds that colour under
    // its centre.
    red.setAutoFillBackground(true);
    QPalette colours = red.palette();
    colours.setColor(QPalette::Window, QColor(200, 16, 32));
    red.setPalette(colours);
    red.setGeometry(100, 100, 80, 60);
    red.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&red));
    ColourMagnifier magnifier(65, 5);
    // The pick reads the pixel at the global position of the widget's point 40, 30. finishPick
    // puts its text on the clipboard, so 200, 16, 32 gives #C81020.
    magnifier.pickAt(red.mapToGlobal(QPoint(40, 30)));
    magnifier.finishPick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#C81020"));
}

TEST_F(WorkspaceTest, ViewControlsRelayTheGridAndStepThroughThePictures)
{
    openProject(4);
    auto grid = showGrid();
    // The bar is tied to this grid, and its controls change the grid at once.
    WorkspaceViewBar bar(*session, *lifecycle, grid.get());
    const int labelledHeight = grid->panelRect(0).height();
    bar.findChild<QCheckBox *>(QStringLiteral("CBLabel"))->setChecked(false);
    // Without labels, each panel loses kLabelHeight and gains kNoLabelRoom, and the first row
    // starts at the spacing instead of at 0.
    EXPECT_EQ(grid->panelRect(0).height(), labelledHeight - CellGeometry::kLabelHeight + CellGeometry::kNoLabelRoom);
    EXPECT_EQ(grid->panelRect(0).top(), grid->geometryNow().spacing);
    bar.findChild<QSpinBox *>(QStringLiteral("Spacing"))->setValue(30);
    // With spacing 30, the second panel starts at 30 + panel width + 30, and the column count is
    // worked out again for the new spacing.
    EXPECT_EQ(grid->panelRect(1).left(), 30 + grid->geometryNow().panelWidth() + 30);
    EXPECT_EQ(grid->columns(), grid->geometryNow().columnsFor(grid->viewport()->width()));

    grid->selectOnly(0);
    grid->setCurrent(0);
    // Previous at the first picture does nothing.
    bar.findChild<QToolButton *>(QStringLiteral("BtnPrevItem"))->click();
    EXPECT_EQ(grid->currentPicture(), 0) << "up from the first stays";
    auto *next = bar.findChild<QToolButton *>(QStringLiteral("BtnNextItem"));
    // Five Next clicks on four pictures stop at the last one, and the selection follows the
    // current picture.
    for (int i = 0; i < 5; ++i)
        next->click();
    EXPECT_EQ(grid->currentPicture(), 3);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({3}));
}

TEST_F(WorkspaceTest, TheMainWindowHostsTheWorkspaceAndConnectsItsCommands)
{
    openProject(3);
    const auto shown = showWindow();
    MainWindow &window = *shown;
    // The workspace widgets are found by object name inside the window.
    auto *grid = window.findChild<ThumbnailGrid *>(QStringLiteral("ScrollBox1"));
    ASSERT_TRUE(grid);
    auto *pictureList = window.findChild<QListWidget *>(QStringLiteral("ListBox"));
    EXPECT_EQ(pictureList->count(), 3);
    EXPECT_TRUE(window.findChild<QWidget *>(QStringLiteral("PanelDescriptions"))
                    ->findChild<QLineEdit *>(QStringLiteral("EditShortDesc")));
    EXPECT_TRUE(
        window.findChild<QWidget *>(QStringLiteral("TabSheet14"))->findChild<QPushButton *>(QStringLiteral("TBRotate90CW")));
    EXPECT_TRUE(window.findChild<ColourMagnifier *>(QStringLiteral("MagPanel")));

    // A press on picture 2 shows its short description in the description panel.
    sendMouse(grid->viewport(), QEvent::MouseButtonPress, thumbnailPoint(*grid, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("EditShortDesc"))->text(), project().shortDescription(2));

    QAction *byName = window.findChild<QAction *>(QStringLiteral("SortbyName1"));
    // The first sort by name is ascending and the second reverses it, so photo2.jpg comes first.
    byName->trigger();
    byName->trigger();
    EXPECT_EQ(pictureList->item(0)->text(), QStringLiteral("photo2.jpg")) << "the second sort by name goes down";
    auto *sortMenu = window.findChild<QMenu *>(QStringLiteral("MenuSort"));
    // Before the sort menu shows, the action for the key last sorted by gets an icon.
    Q_EMIT sortMenu->aboutToShow();
    EXPECT_FALSE(byName->icon().isNull());

    // Transform Images loads the grid's current picture onto the transform page.
    window.action(MainAction::TransformImages)->trigger();
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Label144"))->text(),
              project().images[std::size_t(grid->currentPicture())].originalPath);
    // Cleared before the window is destroyed at the end of the test.
    project().state.setModified(false);
}

TEST_F(WorkspaceTest, DeletingEveryPictureLeavesTheAlbumOnlyItsStylesheet)
{
    openProject(3);
    const QString album = project().style.text(keys::albumFolder);
    const QString imagesFolder = project().style.text(keys::imagesFolder);
    // The album must have pages, index.html among them, and the images folder must have pages too,
    // so their removal below shows.
    const QStringList pagesBefore = QDir(album).entryList({QStringLiteral("*.htm*")}, QDir::Files);
    ASSERT_TRUE(pagesBefore.contains(QStringLiteral("index.html")));
    ASSERT_FALSE(QDir(imagesFolder).entryList({QStringLiteral("*.htm*")}, QDir::Files).isEmpty());
    const std::vector<ImageEntry> before = project().images;

    auto grid = showGrid();
    // Selecting every list row selects every picture.
    list.selectAll();
    prompts.answers.enqueue(Answer::Yes);
    grid->deleteSelected();
    ASSERT_TRUE(project().images.empty());
    // With no pictures left, every .htm and .html page goes from the album and its images folder.
    // The stylesheet stays, and so do the originals.
    EXPECT_EQ(QDir(album).entryList({QStringLiteral("*.htm*")}, QDir::Files), QStringList())
        << "no page may link a deleted picture";
    EXPECT_EQ(QDir(imagesFolder).entryList({QStringLiteral("*.htm*")}, QDir::Files), QStringList());
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("maincss.css")));
    for (const ImageEntry &entry : before)
        EXPECT_TRUE(QFileInfo::exists(entry.originalPath)) << "originals are never deleted";
    EXPECT_EQ(list.count(), 0);
}

// While a long command has the project, no input of the workspace reads or changes it, and the
// grid goes on showing what it showed.
TEST_F(WorkspaceTest, WhileACommandRunsTheWorkspaceTakesNoInputAndReadsNothing)
{
    openProject(6);
    const auto shownWindow = showWindow();
    MainWindow &window = *shownWindow;
    auto *grid = window.findChild<ThumbnailGrid *>(QStringLiteral("ScrollBox1"));
    ASSERT_TRUE(grid && grid->isVisible());
    QWidget *view = grid->viewport();
    // The mark is cleared, and the names, settings, column count and painted grid are recorded, so
    // any change made while the command runs shows below.
    project().state.setModified(false);
    const QStringList names = fileNames();
    const ProgramSettings settingsBefore = session->settings();
    const int columns = project().style.integer(keys::workspaceColumns);
    grid->selectOnly(1);
    grid->setCurrent(1);
    const QImage shown = view->grab().toImage();

    // release and emptied are the handshake with the command. The test sets release; the command
    // empties the project and sets emptied; the test checks the painting and clears release; the
    // command then ends.
    std::atomic<bool> release = false;
    std::atomic<bool> emptied = false;
    // runLong returns true once the command has started. The command runs apart from this thread,
    // which goes on while the command waits.
    ASSERT_TRUE(window.runLong([&] {
        while (!release)
            QThread::msleep(2);
        // The command takes every picture out of the project; the grid must not show that before it ends.
        project().images.clear();
        emptied = true;
        while (release)
            QThread::msleep(2);
    }));

    // Answers any colour dialog with another colour, so that a colour command that got through shows.
    QTimer colourAnswer;
    // Every 5 ms, any modal colour dialog is accepted with colour 1, 2, 3. A colour button that
    // got through would then change a setting, and the test would not block on the dialog.
    QObject::connect(&colourAnswer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(QColor(1, 2, 3));
            dialog->accept();
        }
    });
    colourAnswer.start(5);
    // One Yes is queued; a Delete that asked its question would use it up.
    prompts.answers.enqueue(Answer::Yes);

    const QPoint from = thumbnailPoint(*grid, 0);
    const QPoint onto = thumbnailPoint(*grid, 3);
    // A full drag of picture 0 onto picture 3, then Delete and End, the colour buttons, a spacing
    // step, the label box, every look button and a resize, all while the command runs.
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, from + QPoint(ThumbnailGrid::kDragThreshold, 0), Qt::NoButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, onto, Qt::NoButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, onto, Qt::LeftButton, Qt::NoButton);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_End);
    for (const char *button : {"BtnColor", "BtnColorSel", "BtnScrollBoxColor"})
        QTest::mouseClick(window.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    auto *spacing = window.findChild<QSpinBox *>(QStringLiteral("Spacing"));
    spacing->setFocus();
    QTest::keyClick(spacing, Qt::Key_Up);
    QTest::mouseClick(window.findChild<QCheckBox *>(QStringLiteral("CBLabel")), Qt::LeftButton);
    for (QRadioButton *look : window.findChild<QWidget *>(QStringLiteral("RGPanel"))->findChildren<QRadioButton *>())
        QTest::mouseClick(look, Qt::LeftButton);
    // Halving the width would change the column count if the grid took this input.
    grid->resize(grid->width() / 2, grid->height());
    QApplication::processEvents();

    EXPECT_EQ(fileNames(), names) << "a drag or a Delete reached the project";
    // The current picture and the selection set before the command stay as they were.
    EXPECT_EQ(grid->currentPicture(), 1);
    EXPECT_EQ(grid->selectedPictures(), QList<int>({1}));
    EXPECT_EQ(prompts.answers.size(), 1) << "the Delete question was asked";
    EXPECT_FALSE(project().state.isModified());
    EXPECT_EQ(project().style.integer(keys::workspaceColumns), columns);
    const ProgramSettings &settings = session->settings();
    EXPECT_EQ(settings.workspaceSpacing, settingsBefore.workspaceSpacing);
    EXPECT_EQ(settings.workspaceNameLabels, settingsBefore.workspaceNameLabels);
    EXPECT_EQ(settings.workspaceLook, settingsBefore.workspaceLook);
    EXPECT_EQ(settings.workspaceBackgroundColour.bgr, settingsBefore.workspaceBackgroundColour.bgr);
    EXPECT_EQ(settings.workspaceSelectionColour.bgr, settingsBefore.workspaceSelectionColour.bgr);
    EXPECT_EQ(settings.workspaceScrollColour.bgr, settingsBefore.workspaceScrollColour.bgr);

    release = true;
    // Waits until the command has emptied the project, then compares one pixel at the centre of
    // picture 0's thumbnail with the grab taken before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(emptied); }));
    const QPoint cell = thumbnailPoint(*grid, 0);
    EXPECT_EQ(view->grab().toImage().pixel(cell), shown.pixel(cell)) << "the grid painted from the changed project";
    // Clearing release lets the command end, after which the grid and list follow the now empty
    // project.
    release = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isRunning(); }));
    EXPECT_EQ(window.findChild<QListWidget *>(QStringLiteral("ListBox"))->count(), 0)
        << "the grid follows the project once the command has ended";
    // Drops the Yes that no question used.
    prompts.answers.clear();
}
