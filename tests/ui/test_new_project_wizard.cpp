/*
 * GUI tests that drive the main window's new-project wizard through all of its pages and then
 * check what Finish writes to disk. SetUp generates three small JPEG photos and starts a session
 * and a shown main window, and each test opens the wizard through the window's action. Modal
 * dialogs block the calling code, so a DialogScript polls on a timer and answers each dialog with
 * the next scripted step. The script must be constructed before the call that opens the dialog.
 * After Finish, each test waits for the wizard object to be deleted and then reads the project INI
 * file and the album folder.
 */
#include "commands/WizardSetup.h"
#include "core/IniFile.h"
#include "core/ProgramSession.h"
#include "ui/MainWindow.h"
#include "ui/NewProjectWizard.h"
#include "ui/QtPrompts.h"

#include "SessionTest.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

using namespace kelmo;

namespace {

// Answers the dialogs the wizard opens, in order: each step handles one modal dialog.
class DialogScript : public QObject {
public:
    using Step = std::function<void(QWidget *dialog)>;
    // Steps are used front to back, one for each message box or file dialog that becomes visible;
    // the timer keeps firing inside the dialog's nested event loop.
    explicit DialogScript(std::deque<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }
    // Text of every message box that got answered, in order, including boxes answered by custom
    // steps.
    QStringList messages;
    bool done() const { return m_steps.empty(); }

    // Casts to QMessageBox and clicks the given standard button, which closes the box with that
    // result.
    static Step button(QMessageBox::StandardButton which)
    {
        return [which](QWidget *dialog) { static_cast<QMessageBox *>(dialog)->button(which)->click(); };
    }
    // Selects several files at once: each name is wrapped in double quotes and joined by spaces,
    // so p2.jpg and p0.jpg become "p2.jpg" "p0.jpg".
    static Step files(const QString &folder, const QStringList &names)
    {
        return [folder, names](QWidget *dialog) {
            auto *files = static_cast<QFileDialog *>(dialog);
            files->setDirectory(folder);
            QStringList quoted;
            for (const QString &name : names)
                quoted << u'"' + name + u'"';
            files->selectFile(quoted.join(u' '));
            // The dialog is accepted through the meta-object, calling its accept slot by name.
            QMetaObject::invokeMethod(files, "accept");
        };
    }
    // For a folder chooser, the folder itself is both the directory and the selection.
    static Step folder(const QString &folder)
    {
        return [folder](QWidget *dialog) {
            auto *files = static_cast<QFileDialog *>(dialog);
            files->setDirectory(folder);
            files->selectFile(folder);
            QMetaObject::invokeMethod(files, "accept");
        };
    }

private:
    // Ticks do nothing until the active modal widget is a visible message box or file dialog and a
    // step remains. If no modal is active, both casts give null and the check returns before modal
    // is used.
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = qobject_cast<QMessageBox *>(modal);
        auto *files = qobject_cast<QFileDialog *>(modal);
        if ((!box && !files) || !modal->isVisible() || m_steps.empty())
            return;
        if (box)
            messages << box->text();
        // The step is copied out and popped before it runs, because popping destroys the stored
        // function. This also means a dialog opened while answering gets the next step.
        const Step step = m_steps.front();
        m_steps.pop_front();
        step(modal);
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
};

// Writes a 320x240 JPEG whose colours depend on seed: the hue is seed*53 % 360, giving 0, 53 and
// 106 for seeds 0 to 2. A white block sits at x = 20 + seed*30, at 20, 50 and 80, so each photo
// differs.
void writePhoto(const QString &path, int seed)
{
    QImage image(QSize(320, 240), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(seed * 53 % 360, 150, 210));
    painter.fillRect(QRect(20 + seed * 30, 20, 80, 60), Qt::white);
    painter.end();
    ASSERT_TRUE(image.save(path, "JPG", 90));
}

}

class NewProjectWizardTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        QDir().mkpath(path(QStringLiteral("photos")));
        for (int i = 0; i < 3; ++i)
            writePhoto(path(QStringLiteral("photos/p%1.jpg").arg(i)), i);
        session = startSession(prompts);
        // Turned off before the window is built from the session.
        session->settings().openLastProject = false;
        window = std::make_unique<MainWindow>(*session, prompts);
        window->show();
        // The window is only used once the session has finished starting.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isStarting(); }));
    }
    void TearDown() override
    {
        // The window was given *session, so it is destroyed before the session.
        window.reset();
        session.reset();
        SessionTest::TearDown();
    }

    void click(const char *name)
    {
        // Fails with the button's object name when the button is absent or disabled.
        QAbstractButton *button = child<QAbstractButton>(*wizard, name);
        ASSERT_TRUE(button && button->isEnabled()) << name;
        button->click();
    }

    QtPrompts prompts;
    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<MainWindow> window;
    // Becomes null once the wizard is deleted, which is how the tests detect that Finish has
    // closed it.
    QPointer<NewProjectWizard> wizard;
};

TEST_F(NewProjectWizardTest, ChecksEveryPageThenFinishBuildsTheProject)
{
    window->action(MainAction::NewProjectWizard)->trigger();
    wizard = window->findChild<NewProjectWizard *>();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->objectName(), QStringLiteral("TWizard_Form"));
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Kelmo Wizard New Project"));
    EXPECT_FALSE(window->isVisible()) << "the main window is hidden while the wizard is open";
    EXPECT_FALSE(child<QPushButton>(*wizard, "BtnPrior")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*wizard, "BtnFinish")->isEnabled());

    const QString photos = path(QStringLiteral("photos"));
    const QString album = path(QStringLiteral("album"));
    QDir().mkpath(album);
    {
        // Nothing filled in; then a folder holding files is declined, an empty one taken.
        DialogScript script({DialogScript::button(QMessageBox::Ok), DialogScript::folder(photos),
                             DialogScript::button(QMessageBox::No), DialogScript::folder(album)});
        // Next with no fields filled shows the required-items box, which is answered Ok, and page
        // 0 stays.
        click("BtnNext");
        EXPECT_EQ(wizard->currentPage(), 0);
        // The photos folder already holds files, so the confirmation is answered No and no folder
        // is chosen.
        wizard->chooseAlbumFolder();
        EXPECT_EQ(child<QLabel>(*wizard, "LabelAlbumFolder")->text(), QString()) << "No keeps the previous choice";
        wizard->chooseAlbumFolder();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.messages,
                  (QStringList{QStringLiteral("Please fill out all required items"),
                               QStringLiteral("Folder is NOT empty,\nare you sure to use this Folder?")}));
    }
    // Compared as QDir objects so that differences in path spelling do not matter.
    EXPECT_EQ(QDir(child<QLabel>(*wizard, "LabelAlbumFolder")->text()), QDir(album));
    child<QLineEdit>(*wizard, "EditProjectName")->setText(QStringLiteral("Holiday"));
    child<QLineEdit>(*wizard, "EditAlbumTitle")->setText(QStringLiteral("Sea \u00e9t\u00e9"));
    child<QLineEdit>(*wizard, "EditName")->setText(QStringLiteral("Ann"));
    // Page 1 needs no input, so two clicks reach the pictures page.
    click("BtnNext");
    click("BtnNext");
    ASSERT_EQ(wizard->currentPage(), 2);
    {
        DialogScript script({DialogScript::button(QMessageBox::Ok)});
        // Leaving the pictures page with an empty list is refused with a message.
        click("BtnNext");
        EXPECT_EQ(wizard->currentPage(), 2);
        EXPECT_EQ(script.messages, QStringList{QStringLiteral("select some images")});
    }
    {
        // The same pictures twice keep one entry each.
        DialogScript script({DialogScript::files(photos, {QStringLiteral("p2.jpg"), QStringLiteral("p0.jpg")})});
        // Picks p2 and p0, then p0 and p1. Three distinct files are expected, with p0 first
        // although p2 was picked first.
        wizard->choosePictures(photos, false);
        DialogScript again({DialogScript::files(photos, {QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")})});
        wizard->choosePictures(photos, false);
    }
    auto *list = child<QListWidget>(*wizard, "ListPictures");
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("p0.jpg")));

    // A turn changes the original on disk and shows in the preview.
    const QString first = list->item(0)->text();
    // The preview follows a click on an item, so the signal is emitted by hand after selecting the
    // row.
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    EXPECT_FALSE(child<QLabel>(*wizard, "ImagePreview")->pixmap().isNull());
    click("BtnRotateCw");
    // A clockwise turn rewrites the 320x240 file on disk as 240x320.
    EXPECT_EQ(QImageReader(first).size(), QSize(240, 320));

    click("BtnNext");
    ASSERT_EQ(wizard->currentPage(), 3);
    click("BtnFinish");
    // Building the project may take a while, so the wait allows up to 120 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.isNull(); }, 120000)) << "the wizard closes once the project is built";
    EXPECT_TRUE(window->isVisible());

    const QString project = userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Holiday.dps");
    ASSERT_TRUE(QFileInfo::exists(project));
    const Utf16IniFile ini(project);
    // One thumbnail entry per picture kept in the list.
    EXPECT_EQ(ini.readString(QStringLiteral("Thumbs"), QStringLiteral("Count"), QString()), QStringLiteral("3"));
    EXPECT_EQ(ini.readString(QStringLiteral("MainPage"), QStringLiteral("title"), QString()),
              QStringLiteral("Sea \u00e9t\u00e9"));
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/index.html")));
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/thumbs")));
    EXPECT_EQ(session->projectState().path(), project);
    // The entries are kept for the next run.
    EXPECT_EQ(
        Utf16IniFile(session->folders().wizardDefaultsFile).readString(QStringLiteral("Wiz"), QStringLiteral("Name"), QString()),
        QStringLiteral("Ann"));
}

// The dialog's title is captured by the custom step before it is rejected, so the list must stay
// empty.
TEST_F(NewProjectWizardTest, ThePictureFolderDialogCarriesItsTitleAndCancelEndsTheCommand)
{
    window->action(MainAction::NewProjectWizard)->trigger();
    wizard = window->findChild<NewProjectWizard *>();
    ASSERT_TRUE(wizard);
    QString title;
    {
        DialogScript script({[&](QWidget *dialog) {
            title = dialog->windowTitle();
            static_cast<QFileDialog *>(dialog)->reject();
        }});
        // An empty starting folder is passed.
        wizard->choosePictures(QString(), false);
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(title, QStringLiteral("Select Images Folder"));
    EXPECT_EQ(child<QListWidget>(*wizard, "ListPictures")->count(), 0);
}

// A fresh wizard starts with today's sizes and captions; a home page that is no web address keeps
// page 0; a copyright composed before the fields were emptied is not used at Finish.
TEST_F(NewProjectWizardTest, FinishUsesOnlyWhatTheFieldsHoldThen)
{
    window->action(MainAction::NewProjectWizard)->trigger();
    wizard = window->findChild<NewProjectWizard *>();
    ASSERT_TRUE(wizard);
    // Default values the wizard shows before anything is entered.
    EXPECT_EQ(child<QSpinBox>(*wizard, "MaxPHotoSize")->value(), 1600);
    EXPECT_EQ(child<QSpinBox>(*wizard, "UDCompressie")->value(), 82);
    for (const char *on : {"withcap", "addLD", "AddEXIF", "useCR"})
        EXPECT_TRUE(child<QCheckBox>(*wizard, on)->isChecked()) << on;
    EXPECT_FALSE(child<QCheckBox>(*wizard, "add")->isChecked());

    const QString album = path(QStringLiteral("album"));
    QDir().mkpath(album);
    {
        DialogScript script({DialogScript::folder(album)});
        wizard->chooseAlbumFolder();
        EXPECT_TRUE(script.done());
    }
    child<QLineEdit>(*wizard, "EditProjectName")->setText(QStringLiteral("Plain"));
    child<QLineEdit>(*wizard, "EditAlbumTitle")->setText(QStringLiteral("Plain"));
    child<QLineEdit>(*wizard, "EditName")->setText(QStringLiteral("Ann"));
    child<QLineEdit>(*wizard, "EditEMail")->setText(QStringLiteral("ann@x.org"));
    // A home page that is not a web address is refused on Next, with the text given by
    // HomepageRefusal.
    child<QLineEdit>(*wizard, "EditURL")->setText(QStringLiteral("javascript:alert(1)"));
    {
        DialogScript script({DialogScript::button(QMessageBox::Ok)});
        click("BtnNext");
        EXPECT_EQ(wizard->currentPage(), 0);
        EXPECT_EQ(script.messages, QStringList{HomepageRefusal(QStringLiteral("javascript:alert(1)"))});
    }
    child<QLineEdit>(*wizard, "EditURL")->clear();
    click("BtnNext");
    click("BtnNext");
    ASSERT_EQ(wizard->currentPage(), 2);
    click("BtnPrior");
    click("BtnPrior");
    ASSERT_EQ(wizard->currentPage(), 0);
    child<QLineEdit>(*wizard, "EditName")->clear();
    child<QLineEdit>(*wizard, "EditEMail")->clear();
    click("BtnNext");
    click("BtnNext");
    {
        DialogScript script({DialogScript::files(path(QStringLiteral("photos")), {QStringLiteral("p0.jpg")})});
        wizard->choosePictures(path(QStringLiteral("photos")), false);
    }
    click("BtnNext");
    ASSERT_EQ(wizard->currentPage(), 3);
    click("BtnFinish");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.isNull(); }, 120000));

    const Utf16IniFile ini(userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Plain.dps"));
    // The fallback "missing" tells an absent key from an empty one; the key must exist and be
    // empty.
    EXPECT_EQ(ini.readString(QStringLiteral("MainPage"), QStringLiteral("copyr"), QStringLiteral("missing")), QString());
    // useCR is written as 0 even though its checkbox started checked, now that name and email are
    // empty.
    EXPECT_EQ(ini.readString(QStringLiteral("Common"), QStringLiteral("useCR"), QString()), QStringLiteral("0"));
    EXPECT_FALSE(readBytes(album + QStringLiteral("/index.html")).contains("<!-- begin copyright -->"));
}
