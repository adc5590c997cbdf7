#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace kelmo {

// What the workspace shows while no project is open: a new album from a folder (the wizard), an
// existing project, and the recent projects. The buttons trigger the window's own commands; a
// recent entry is handed back to the window, which opens it as its recent menus do.
class WelcomePanel : public QWidget {
    Q_OBJECT
public:
    WelcomePanel(QAction *newAlbum, QAction *openProject, QWidget *parent = nullptr);

    void showRecent(const QStringList &recent);
    QListWidget *recentList() const { return m_recent; }

signals:
    void recentChosen(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *commandButton(QAction *action, const char *name, const QString &caption);
    void choose(int row);

    QListWidget *m_recent = nullptr;
    QLabel *m_noRecent = nullptr;
    QStringList m_paths;
    // The entry a left button went down on; a click opens it only when released over it too.
    int m_pressedRow = -1;
};

}
