#pragma once

#include "core/WindowModels.h"

#include <QStatusBar>

class QLabel;
class QProgressBar;

// The main window's status bar: the project's state icon, its modified text, the mode text and the
// status summary (`StatusPanel1` to `StatusPanel4`), and the progress bar `ProgressBar1` that long
// commands show through the prompts.
namespace kelmo {

class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    void showProject(StateIcon icon, const QString &modifiedText, const QString &modeText);
    QLabel *summary() const { return m_summary; }
    QProgressBar *progress() const { return m_progress; }

private:
    QLabel *m_state;
    QLabel *m_modified;
    QLabel *m_mode;
    QLabel *m_summary;
    QProgressBar *m_progress;
};

}
