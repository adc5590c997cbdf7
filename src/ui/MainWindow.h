#pragma once

#include "commands/ProjectLifecycle.h"

#include <QMainWindow>

class QLabel;
class QProgressBar;

namespace kelmo {

class ProgramSession;
class QtPrompts;

// The main window: its geometry comes from the settings, its caption and status bar from the
// project state and the mode. Its first activation reopens the last project and the one named on
// the command line; closing asks about unsaved work and hands the layout back to the settings.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(ProgramSession &session, QtPrompts &prompts, const QString &commandLineProject = {});

    // Caption and status panels from the project state and the mode.
    void refreshCaption();
    void togglePortableMode();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    static ValueRules valueRules(const ProgramSession &session);
    void applyStoredGeometry();
    void storeGeometry();
    void firstActivation();

    ProgramSession &m_session;
    QtPrompts &m_prompts;
    QString m_commandLineProject;
    ValueRules m_rules;
    ProjectLifecycle m_lifecycle;
    QAction *m_portableAction = nullptr;
    QLabel *m_statePanel = nullptr;
    QLabel *m_modifiedPanel = nullptr;
    QLabel *m_modePanel = nullptr;
    QLabel *m_infoPanel = nullptr;
    QProgressBar *m_progress = nullptr;
};

}
