#pragma once

#include "commands/ImageCommands.h"
#include "core/AlbumProject.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "core/ProjectLock.h"
#include "core/WindowModels.h"
#include "site/ScrollbarColors.h"
#include "site/ThemeLibrary.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

// Creating, opening, saving, closing and deleting album projects, with the recent list, the
// modified rules, the automatic save after structural changes, the closing questions and the
// commands that rebuild or repair a project. One instance per program run works on the session's
// project; every question and message goes through the session's Prompts.
namespace kelmo {

// The language tag a new project's pages carry for a locale; "en" for the C locale.
QString LanguageTagOf(const QLocale &locale);

// What a drop on the main window asks for.
enum class DropResult { Ignored, Opened, NotOpened, StartWizard, Declined };

// The wizard's choices at Finish; page 1 as a fresh wizard starts.
struct WizardChoices {
    QString projectName;
    QString albumFolder;
    QString albumTitle;
    QString theme;
    QStringList pictures;
    // What the copyright text is made of; see ComposeCopyright.
    QString ownerName;
    QString ownerEmail;
    QString homepage;
    // Page 1.
    bool addShort = true;
    bool addLong = true;
    bool addExif = true;
    bool copyright = true;
    bool addExtra = false;
    int maxSize = 1600;
    bool limitSize = true;
    int quality = 82;
    int filter = 5;
    bool onlyGreater = true;
    int ratio = 2;
};

class ProjectLifecycle {
public:
    ProjectLifecycle(ProgramSession &session, const ValueRules &rules);

    ThemeLibrary &themes() { return m_themes; }
    const ValueRules &rules() const { return m_rules; }
    // Set while a project is opened, saved or switched; the automatic save then does nothing.
    bool isBusy() const { return m_busy > 0; }

    // Start-up: the last project ("prj") when "start" is on, then a project named on the command line.
    bool reopenAtStart();
    bool openCommandLine(const QString &argument);

    bool newProject();
    bool openProject();
    bool openRecent(const QString &path);
    // Loads a project file with every load rule, re-applies its theme and, for a file that predates
    // stored web-image names, makes web images and pages again.
    bool load(const QString &path);
    // What the last load found: missing originals, damage.
    const LoadResult &lastLoad() const { return m_lastLoad; }
    // Whether the user has already agreed that loading drops pictures whose originals are missing
    // (kelmo-cli's --drop-missing); the project is then used as loaded, not held back from saving.
    void setMissingOriginalsAccepted(bool accepted) { m_missingOriginalsAccepted = accepted; }

    // Locks a project file while commands change it, waiting up to wait for another holder; false
    // (with the holder named) when it stays taken. One lock at a time: another file's is released.
    // While the open project's file is locked, loading it also removes the temporary files a
    // killed run left in its folders.
    static constexpr std::chrono::milliseconds kLockWait{5000};
    bool lockProject(const QString &path, std::chrono::milliseconds wait = kLockWait);
    void unlockProject() { m_lock.reset(); }

    // Asks about unsaved changes of a project with pictures; Yes saves.
    void askToSave();
    bool save();
    // Save as with its dialog, and to a chosen file: a file it replaces is kept as the backup, as by Save.
    bool saveAs();
    bool saveAs(const QString &path);
    void close();
    bool deleteProject();
    // False when there was nothing to update or a picture's files could not be made.
    bool updateCurrentProject();
    // Set New Path for Original Images, with its dialogs.
    bool setNewPathForOriginalImages();
    // The same once the project file and the new folder are known.
    bool setNewPathForOriginalImages(const QString &file, const QString &newFolder);

    bool recentMenuEnabled() const { return !m_session.settings().recentProjects.isEmpty(); }
    void removeAllRecent();
    void removeObsoleteRecent();

    DropResult drop(const QStringList &paths);

    // An edit of a registry value by the user. True when the view of the own first page follows.
    bool noteEdit(StyleKey key);
    // A change that sets modified in every case.
    void markModified();
    // After a structural change: written at once when the project has a file.
    void autoSave();

    // Choosing a theme in the chooser, then Create all pages.
    bool chooseTheme(const QString &name);
    // "Create Theme" for the thumbnail or photo pages, then Create all pages.
    void createTheme(ColourPages pages, ScrollbarEditor &editor);
    // Create all pages of the open project.
    void createAllPages();
    // The picture commands over the open project, with the program's pixel limit.
    ImageCommands imageCommands();

    // The closing questions; false keeps the window open.
    bool queryClose();

    // The wizard's Finish; false when nothing was built. A folder that is not empty and holds no
    // album, and a project file of the same name, are built over only when the user agrees. The
    // copyright is made of the choices alone, never taken over from the project before.
    bool finishWizard(const WizardChoices &choices);

private:
    friend class BusyFlag;
    // Sets the album folder with its thumbnails and images folders and creates the latter two.
    void makeAlbumFolders(const QString &albumFolder);
    // A new project's pages are in the language of the system it is made on.
    void startLanguage();
    // A new project's copyright text, shown on every page and in the menu when there is one.
    void startCopyright(const QString &copyright, bool shown);
    bool write(const QString &path);
    bool writeWithBackup(const QString &path);
    QString chooseProjectFile(const QString &title, const char *folderKey);
    // Shows why a folder cannot be an album's; true when it can.
    bool albumFolderAllowed(const QString &folder);
    // The same for a new album's folder with the thumbnails and images folders it gets, which are
    // its own: a link there would have its pictures written into the folder it points to.
    bool newAlbumAllowed(const QString &albumFolder);
    void removeLeftoverTemporaries();

    ProgramSession &m_session;
    AlbumProject &m_project;
    Prompts &m_prompts;
    ValueRules m_rules;
    ThemeLibrary m_themes;
    int m_busy = 0;
    LoadResult m_lastLoad;
    bool m_missingOriginalsAccepted = false;
    std::unique_ptr<ProjectLock> m_lock;
};

}
