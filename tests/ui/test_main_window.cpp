#include "core/ProgramSession.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompts.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>

using namespace kelmo;

class MainWindowTest : public TempDirTest {};

TEST_F(MainWindowTest, ShowsTheProjectStateAndTheModeAndHandsGeometryBack)
{
    QtPrompts prompts;
    const QString program = path("prog/");
    QDir().mkpath(program);
    ProgramSession session(prompts, {program, userDataFolder()});
    ASSERT_TRUE(session.start());
    session.settings().Width = 700;
    session.settings().Height = 500;
    {
        MainWindow window(session, prompts);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelmo 3.4 [none]"));
        auto *mode = window.findChild<QLabel *>(QStringLiteral("StatusPanel3"));
        auto *modified = window.findChild<QLabel *>(QStringLiteral("StatusPanel2"));
        ASSERT_TRUE(mode && modified && window.findChild<QLabel *>(QStringLiteral("Panel4")));
        EXPECT_EQ(mode->text(), QStringLiteral("Default Mode"));
        EXPECT_EQ(modified->text(), QStringLiteral(" "));
        EXPECT_EQ(window.size(), QSize(700, 500));

        auto *portable = window.findChild<QAction *>(QStringLiteral("ActionSetPortable"));
        ASSERT_TRUE(portable);
        EXPECT_EQ(portable->text(), QStringLiteral("Activate Portable Mode"));
        portable->trigger();
        EXPECT_EQ(mode->text(), QStringLiteral("Default Mode")) << "no switch before the first activation";

        session.startupDone();
        portable->trigger();
        EXPECT_EQ(mode->text(), QStringLiteral("Portable Mode"));
        EXPECT_EQ(portable->text(), QStringLiteral("Deactivate Portable Mode"));
        EXPECT_TRUE(portable->isChecked());

        session.projectState().set(QStringLiteral("/albums/trip.dps"), true);
        window.refreshCaption();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelmo 3.4 trip.dps"));
        EXPECT_EQ(modified->text(), QStringLiteral("Modified"));

        window.resize(640, 480);
        window.close();
    }
    EXPECT_EQ(session.settings().Width, 640);
    EXPECT_EQ(session.settings().State, 1);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
