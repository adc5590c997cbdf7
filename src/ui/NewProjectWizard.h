#pragma once

#include "commands/WizardSetup.h"
#include "core/WizardStepper.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace kelmo {

class MainWindow;
class ProgramSession;
class QtPrompts;
struct WizardChoices;

// The new-project wizard: name and folders, a few settings, the pictures (previewed and turned
// without loss), then Finish builds the project through the lifecycle, off the window's thread,
// with the progress on the wizard's own bar.
class NewProjectWizard : public QDialog {
    Q_OBJECT
public:
    // droppedFolder: a picture folder dropped on the main window, whose pictures are asked for as
    // soon as the picture page is reached.
    NewProjectWizard(MainWindow &main, ProgramSession &session, QtPrompts &prompts, const QString &droppedFolder = {});
    ~NewProjectWizard() override;

    // Shows a wizard that deletes itself on closing; the main window is hidden while it is open.
    static NewProjectWizard *open(MainWindow &main, ProgramSession &session, QtPrompts &prompts, const QString &droppedFolder);

    WizardChoices choices() const;
    const WizardPictureList &pictures() const { return m_pictures; }
    int currentPage() const { return m_stepper.currIndex(); }

    // Folder, picture dialog and question-free entry points the buttons use.
    void chooseAlbumFolder();
    void choosePictures(const QString &folder, bool appendInOrder);
    void finish();

protected:
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildNamePage();
    QWidget *buildSettingsPage();
    QWidget *buildPicturesPage();
    QWidget *buildClosingPage();
    void showPage();
    void checkPage(int page, bool &canJump);
    void enterPage(int page);
    void pictureClicked();
    void transform(int which);
    void deleteSelected();
    void fillPictureList();
    void storeDefaults();

    MainWindow &m_main;
    ProgramSession &m_session;
    QtPrompts &m_prompts;
    QString m_droppedFolder;
    QString m_defaultsFile;
    WizardDefaults m_defaults;
    WizardPictureList m_pictures;
    WizardStepper m_stepper;
    QString m_jpeg; // the picture the transform buttons work on
    bool m_running = false;

    QLabel *m_header = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_albumFolder = nullptr;
    QLineEdit *m_projectName = nullptr;
    QLineEdit *m_albumTitle = nullptr;
    QComboBox *m_theme = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_email = nullptr;
    QCheckBox *m_addShort = nullptr;
    QCheckBox *m_addLong = nullptr;
    QCheckBox *m_addExif = nullptr;
    QCheckBox *m_copyright = nullptr;
    QCheckBox *m_addExtra = nullptr;
    QSpinBox *m_maxSize = nullptr;
    QCheckBox *m_limitSize = nullptr;
    QSpinBox *m_quality = nullptr;
    QComboBox *m_filter = nullptr;
    QCheckBox *m_onlyGreater = nullptr;
    QComboBox *m_ratio = nullptr;
    QLabel *m_pictureFolder = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_preview = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_cancel = nullptr;
};

}
