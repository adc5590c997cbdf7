#pragma once

#include <QMainWindow>

class QLabel;
class QProgressBar;

namespace kelmo {

class ProgramSession;
class QtPrompts;

// The main window: its geometry comes from the settings, its caption and status bar from the
// project state and the mode; closing it hands the layout back to the settings.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(ProgramSession &session, QtPrompts &prompts);

    // Caption and status panels from the project state and the mode.
    void refreshCaption();
    void togglePortableMode();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void applyStoredGeometry();
    void storeGeometry();
    void firstActivation();

    ProgramSession &m_session;
    QtPrompts &m_prompts;
    QAction *m_portableAction = nullptr;
    QLabel *m_statePanel = nullptr;
    QLabel *m_modifiedPanel = nullptr;
    QLabel *m_modePanel = nullptr;
    QLabel *m_infoPanel = nullptr;
    QProgressBar *m_progress = nullptr;
};

}
