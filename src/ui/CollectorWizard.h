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

namespace kelmo {

class ProgramSession;
class Prompts;

// The album collector's wizard: where the page goes and how it looks, the albums, saving the
// collect file, then Finish writes the collector page.
class CollectorWizard : public QDialog {
    Q_OBJECT
public:
    CollectorWizard(ProgramSession &session, Prompts &prompts, QWidget *parent = nullptr);

    // The wizard's values and list as they stand.
    Collection collection() const;
    int currentPage() const { return m_stepper.currIndex(); }
    const QString &collectFile() const { return m_collectFile; }

    void addAlbums(const QStringList &projectFiles);
    void openCollectFile(const QString &path);
    bool saveCollectFile(const QString &path);
    void setFolder(const QString &folder);
    void correctPath(const QString &path);

private:
    QWidget *buildSettingsPage();
    QWidget *buildAlbumsPage();
    QWidget *buildSavePage();
    void showPage();
    void checkPage(int page, bool &canJump);
    void fill(const Collection &collection);
    void finish();
    void setCollectFile(const QString &path);

    ProgramSession &m_session;
    Prompts &m_prompts;
    WizardStepper m_stepper;
    QString m_collectFile;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_folder = nullptr;
    QLineEdit *m_pageName = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_pageLook = nullptr;
    QComboBox *m_titleLook = nullptr;
    QTreeWidget *m_albums = nullptr;
    QLineEdit *m_pathBox = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
};

}
