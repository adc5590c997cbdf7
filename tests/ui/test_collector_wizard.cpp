#include "core/IniFile.h"
#include "core/ProgramSession.h"
#include "ui/CollectorWizard.h"
#include "ui/QtPrompts.h"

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

class CollectorWizardTest : public TempDirTest {};

TEST_F(CollectorWizardTest, ChecksEachPageAndFinishWritesThePage)
{
    QtPrompts prompts;
    QDir().mkpath(path(QStringLiteral("prog")));
    ProgramSession session(prompts, FolderSources{path(QStringLiteral("prog/")), userDataFolder()});
    ASSERT_TRUE(session.start());
    const QString projects = session.folders().projectsFolder;
    QDir().mkpath(projects);
    for (int i = 0; i < 3; ++i) {
        Utf16IniFile ini(projects + QStringLiteral("a%1.dps").arg(i));
        ini.writeString(QStringLiteral("MainPage"), QStringLiteral("Title"), QStringLiteral("Album %1").arg(i));
        ini.writeString(QStringLiteral("Options"), QStringLiteral("aMap"), QStringLiteral("C:\\web\\a%1\\").arg(i));
    }
    CollectorWizard wizard(session, prompts);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Collect Albums Wizard [none]"));
    QStringList messages;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    answer.start(5);
    const auto next = [&] {
        for (QPushButton *button : wizard.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Next"))
                button->click();
        }
    };

    next();
    EXPECT_EQ(wizard.currentPage(), 0);
    const QString folder = path(QStringLiteral("www/col"));
    QDir().mkpath(folder);
    wizard.setFolder(folder);
    wizard.findChild<QLineEdit *>(QStringLiteral("CollectorTitle"))->setText(QStringLiteral("Trips"));
    next();
    ASSERT_EQ(wizard.currentPage(), 1);
    next();
    wizard.addAlbums({projects + QStringLiteral("a2.dps"), projects + QStringLiteral("a0.dps"), projects + QStringLiteral("a2.dps")});
    next();
    EXPECT_EQ(wizard.currentPage(), 1) << "a drive letter in a path";
    // Correcting both paths lets the step pass.
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("ListViewAlbums"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        list->clearSelection();
        list->topLevelItem(i)->setSelected(true);
        wizard.correctPath(QStringLiteral("/web/a%1").arg(i));
    }
    next();
    ASSERT_EQ(wizard.currentPage(), 2);
    next();
    EXPECT_EQ(wizard.currentPage(), 2) << "not saved yet";
    const QString file = path(QStringLiteral("trips.col"));
    ASSERT_TRUE(wizard.saveCollectFile(file));
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Collect Albums Wizard [trips.col]"));
    next();
    ASSERT_EQ(wizard.currentPage(), 3);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Please fill out the required edit boxes."),
                                     QStringLiteral("Please select some Albums."), QStringLiteral("Please correct Album Paths."),
                                     QStringLiteral("Please save your Collect file.")}));

    const std::optional<Collection> saved = ReadCollectFile(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, wizard.collection());
    EXPECT_EQ(saved->albums[0].name, QStringLiteral("Album 2")) << "the chosen order";

    CollectorWizard reopened(session, prompts);
    reopened.openCollectFile(file);
    EXPECT_EQ(reopened.collection(), *saved);

    for (QPushButton *button : wizard.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Finish"))
            button->click();
    }
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    const QString page = QString::fromUtf8(readBytes(folder + QStringLiteral("/mainpage.html")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"shortTP\">Album 2</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"../../../../web/a1/\""))) << page.toStdString();
}
