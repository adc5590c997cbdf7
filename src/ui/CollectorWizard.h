#pragma once

#include "core/WizardStepper.h"
#include "publish/CollectFile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelmo {

class AlbumRowList;
class ProgramLauncher;
class ProgramSession;
class Prompts;

// The album collector's wizard: where the page goes and how it looks, the albums, saving the
// collect file, then Finish writes the collector page.
class CollectorWizard : public QDialog {
    Q_OBJECT
public:
    CollectorWizard(ProgramSession &session, Prompts &prompts, ProgramLauncher &launcher, QWidget *parent = nullptr);
    ~CollectorWizard() override;

    // The wizard's values and list as they stand.
    Collection collection() const;
    int currentPage() const { return m_stepper.currIndex(); }
    const QString &collectFile() const { return m_collectFile; }
    // The collector page Finish wrote; empty until then.
    const QString &writtenPage() const { return m_writtenPage; }

    void addAlbums(const QStringList &projectFiles);
    void openCollectFile(const QString &path);
    bool saveCollectFile(const QString &path);
    // The collector folder as chosen; it becomes the open project's collector folder too.
    void setFolder(const QString &folder);
    void correctPath(const QString &path);

signals:
    // An opened collect file names this existing collector page.
    void collectorPageOpened(const QString &pagePath);
    // Finish wrote the collector page here.
    void collectorPageWritten(const QString &pagePath);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSettingsPage();
    QWidget *buildAlbumsPage();
    QWidget *buildSavePage();
    void showPage();
    void checkPage(int page, bool &canJump);
    void fill(const Collection &collection);
    void showFolder(const QString &folder);
    void finish();
    void setCollectFile(const QString &path);
    // The collect file dialog; empty when cancelled.
    QString askCollectFile(bool save);
    void chooseCollectFile();
    void saveCollectFileAs();
    void browseFolder();
    QTreeWidgetItem *firstSelected() const;

    ProgramSession &m_session;
    Prompts &m_prompts;
    ProgramLauncher &m_launcher;
    WizardStepper m_stepper;
    QString m_collectFile;
    QString m_folderPath;
    QString m_writtenPage;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_folder = nullptr;
    QLineEdit *m_pageName = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_pageLook = nullptr;
    QComboBox *m_titleLook = nullptr;
    AlbumRowList *m_albums = nullptr;
    QLineEdit *m_pathBox = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
};

}
