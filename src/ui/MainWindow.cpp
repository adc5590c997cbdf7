#include "ui/MainWindow.h"

#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "ui/QtPrompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QSet>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

namespace kelmo {

namespace {

enum WindowState { NormalState = 1, MinimizedState = 2, MaximizedState = 3 };

QLabel *addPanel(QStatusBar *bar, const char *name, int minimumWidth, int stretch = 0)
{
    auto *label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(minimumWidth);
    bar->addWidget(label, stretch);
    return label;
}

}

ValueRules MainWindow::valueRules(const ProgramSession &session)
{
    ValueRules rules;
    rules.dataFolder = session.folders().dataFolder;
    rules.navigationSetCount = NavigationSetCount(rules.dataFolder);
    QSet<QString> families;
    for (const QString &family : QFontDatabase::families())
        families.insert(family.toUpper());
    rules.isFontInstalled = [families](const QString &family) { return families.contains(family.toUpper()); };
    return rules;
}

MainWindow::MainWindow(ProgramSession &session, QtPrompts &prompts, const QString &commandLineProject)
    : m_session(session)
    , m_prompts(prompts)
    , m_commandLineProject(commandLineProject)
    , m_rules(valueRules(session))
    , m_lifecycle(session, session.project(), m_rules)
{
    session.project().style.applyStartValues(session.settings().startStyleValues, m_rules);
    setObjectName(QStringLiteral("MainForm"));
    m_statePanel = addPanel(statusBar(), "StatusPanel1", 24);
    m_modifiedPanel = addPanel(statusBar(), "StatusPanel2", 70);
    m_modePanel = addPanel(statusBar(), "StatusPanel3", 110);
    m_infoPanel = addPanel(statusBar(), "Panel4", 200, 1);
    m_progress = new QProgressBar(statusBar());
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setMaximumWidth(240);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
    m_prompts.attach(this, m_progress, m_infoPanel);

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_portableAction = fileMenu->addAction(m_session.portableActionCaption(), this, &MainWindow::togglePortableMode);
    m_portableAction->setObjectName(QStringLiteral("ActionSetPortable"));
    m_portableAction->setCheckable(true);
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("E&xit"), this, &QWidget::close)->setObjectName(QStringLiteral("ActionExit"));

    applyStoredGeometry();
    refreshCaption();
    // Without a window manager a window is never activated; the start-up must finish anyway.
    QTimer::singleShot(0, this, [this] {
        if (m_session.isStarting())
            firstActivation();
    });
}

void MainWindow::refreshCaption()
{
    const ProjectState &project = m_session.projectState();
    setWindowTitle(project.caption());
    m_modifiedPanel->setText(project.isModified() ? QStringLiteral("Modified") : QStringLiteral(" "));
    m_modePanel->setText(m_session.modeText());
    m_portableAction->setText(m_session.portableActionCaption());
    m_portableAction->setChecked(m_session.folders().portable);
}

void MainWindow::togglePortableMode()
{
    m_session.togglePortableMode();
    refreshCaption();
}

void MainWindow::applyStoredGeometry()
{
    const ProgramSettings &settings = m_session.settings();
    if (settings.State == NormalState) {
        resize(settings.Width, settings.Height);
        move(settings.Left, settings.Top);
    } else if (settings.State == MinimizedState) {
        setWindowState(Qt::WindowMinimized);
    } else if (settings.State == MaximizedState) {
        setWindowState(Qt::WindowMaximized);
    }
}

void MainWindow::storeGeometry()
{
    ProgramSettings &settings = m_session.settings();
    settings.State = isMaximized() ? MaximizedState : isMinimized() ? MinimizedState : NormalState;
    if (settings.State == NormalState) {
        settings.Width = width();
        settings.Height = height();
        settings.Top = y();
        settings.Left = x();
    }
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_session.isStarting())
        firstActivation();
    return QMainWindow::event(event);
}

void MainWindow::firstActivation()
{
    m_lifecycle.reopenAtStart();
    m_session.startupDone();
    if (!m_commandLineProject.isEmpty())
        m_lifecycle.openCommandLine(m_commandLineProject);
    refreshCaption();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_lifecycle.queryClose()) {
        event->ignore();
        return;
    }
    storeGeometry();
    event->accept();
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_session.settings().lEscape) {
        close();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

}
