/*
 * Runs the life of an album project: opening, saving with a backup, closing, deleting, correcting
 * stored paths, and creating a project from a folder or the wizard, with its pictures and pages
 * rebuilt. Each command holds a BusyFlag that counts m_busy up for its length, and autoSave()
 * returns at once while isBusy() holds. Loading checks the album folders, takes the project's lock
 * and only then removes leftover temporary files; while damage or unaccepted missing originals are
 * found, auto save stays held and the project counts as modified. Picture work goes through
 * ImageCommands built by imageCommands(), which carries the session's pixel limit.
 */
#include "commands/ProjectLifecycle.h"

#include "commands/AlbumPages.h"
#include "commands/ImageCommands.h"
#include "commands/PictureAdmission.h"
#include "commands/WizardSetup.h"
#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "site/CleanupGuard.h"
#include "site/ThemeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelmo {

// The busy flag for the length of a command.
class BusyFlag {
public:
    // A counter rather than a switch, so that load() called from inside openProject() or another
    // command leaves the flag up until the outer command ends.
    explicit BusyFlag(ProjectLifecycle &lifecycle)
        : m_lifecycle(lifecycle)
    {
        ++m_lifecycle.m_busy;
    }
    ~BusyFlag() { --m_lifecycle.m_busy; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    ProjectLifecycle &m_lifecycle;
};

namespace {

const QString kNoneText = QString::fromLatin1(kNone);
// The folders a project's files go to.
constexpr StyleKey kAlbumFolders[] = {keys::albumFolder, keys::thumbnailsFolder, keys::imagesFolder};
const QString kUpdateImpossible = QStringLiteral("Impossible to update project");
const QString kNotEmpty = QStringLiteral("Folder is NOT empty,\nare you sure to use this Folder?");
const QString kSaveQuestion = QStringLiteral("Save changes to current project");

const QStringList kProjectFilters = {QStringLiteral("Kelmo Project Files (*.dps)"), QStringLiteral("Backup Files (*.bak)"),
                                     QStringLiteral("All Files (*)")};
const QStringList kSaveProjectFilters = {QStringLiteral("Kelmo Projects Files (*.dps)"), QStringLiteral("All Files (*)")};

// Only files at the folder's top level count; subfolders do not, and hidden files are not listed.
bool holdsFiles(const QString &folder)
{
    return !QDir(folder).entryList(QDir::Files).isEmpty();
}

// An album holds the stylesheet every page run writes.
bool holdsAlbum(const QString &folder)
{
    return QFileInfo(NormalizeFolder(folder) + QStringLiteral("maincss.css")).isFile();
}

// The names under which the picture writers put a file's new bytes before renaming them over it.
bool isLeftoverTemporary(const QString &name)
{
    // Matches a name, ".kelmo-", digits, "-", digits and ".tmp": "a.jpg.kelmo-12-3.tmp" matches,
    // "a.tmp" does not. Static, so it is built once.
    static const QRegularExpression pattern(QStringLiteral("^.+\\.kelmo-\\d+-\\d+\\.tmp$"));
    return pattern.match(name).hasMatch();
}

}

ProjectLifecycle::ProjectLifecycle(ProgramSession &session, const ValueRules &rules)
    : m_session(session)
    , m_project(session.project())
    , m_prompts(session.prompts())
    , m_rules(rules)
    , m_themes(session.folders(), session.settings(), session.prompts())
{
}

// Opens the last project only while the setting asks for it and its file is still there; otherwise
// the state is set to the none name, not modified.
bool ProjectLifecycle::reopenAtStart()
{
    BusyFlag busy(*this);
    const ProgramSettings &settings = m_session.settings();
    if (settings.lastProject && settings.openLastProject && QFileInfo(*settings.lastProject).isFile() &&
        load(*settings.lastProject))
        return true;
    m_project.state.set(kNoneText, false);
    return false;
}

bool ProjectLifecycle::openCommandLine(const QString &argument)
{
    BusyFlag busy(*this);
    const QString path = QFileInfo(argument).absoluteFilePath();
    // The suffix is compared in lower case, so "Album.DPS" is accepted.
    if (!QFileInfo(path).isFile() || QFileInfo(path).suffix().toLower() != QLatin1String("dps")) {
        m_prompts.warn(QStringLiteral("Cannot open file:\n") + path);
        return false;
    }
    return load(path);
}

bool ProjectLifecycle::lockProject(const QString &path, std::chrono::milliseconds wait)
{
    // The same path already locked succeeds without a new lock; otherwise the old lock is released
    // first, so a failed acquire leaves no lock held.
    if (m_lock && m_lock->projectFile() == path)
        return true;
    m_lock.reset();
    auto lock = std::make_unique<ProjectLock>(path);
    if (!lock->acquire(wait)) {
        m_prompts.error(lock->reason());
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool ProjectLifecycle::albumFolderAllowed(const QString &folder)
{
    const QString refusal = AlbumFolderRefusal(folder, m_session.folders());
    if (!refusal.isEmpty())
        m_prompts.error(refusal);
    return refusal.isEmpty();
}

bool ProjectLifecycle::newAlbumAllowed(const QString &albumFolder)
{
    if (!albumFolderAllowed(albumFolder))
        return false;
    // Each picture subfolder is refused when it is a link, so its pictures cannot be written to
    // wherever the link leads, and must then pass the same folder rules as the album folder.
    for (const char *name : {"thumbs", "images"}) {
        const QFileInfo folder(albumFolder + QLatin1String(name));
        if (folder.isSymLink()) {
            m_prompts.error(QStringLiteral("This folder cannot hold the album's pictures:\n") + folder.filePath() +
                            QStringLiteral("\nit is a link to ") + folder.symLinkTarget());
            return false;
        }
        // The trailing slash makes the path be checked as a folder.
        if (!albumFolderAllowed(folder.filePath() + u'/'))
            return false;
    }
    return true;
}

// Only under the project's lock: another run's temporary files are still being written.
void ProjectLifecycle::removeLeftoverTemporaries()
{
    // The project file's folder and the three album folders; duplicates go so a shared folder is
    // scanned once.
    QStringList folders = {FolderOf(m_project.state.path())};
    for (const StyleKey key : kAlbumFolders)
        folders << m_project.style.text(key);
    folders.removeDuplicates();
    for (const QString &folder : folders) {
        // Unsorted and filtered by name first: an album folder can hold many thousand files.
        QDirIterator files(folder, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
        while (files.hasNext()) {
            files.next();
            if (isLeftoverTemporary(files.fileName()))
                QFile::remove(files.filePath());
        }
    }
}

bool ProjectLifecycle::load(const QString &path)
{
    BusyFlag busy(*this);
    // Asked before LoadProject replaces the open project's contents.
    if (m_project.state.isModified())
        askToSave();
    m_lastLoad = LoadProject(m_project, path, m_rules, m_prompts);
    const LoadResult &result = m_lastLoad;
    if (m_project.state.isOpen()) {
        for (const StyleKey key : kAlbumFolders) {
            // Any album folder the rules refuse clears the project just loaded.
            if (!albumFolderAllowed(m_project.style.text(key))) {
                m_prompts.error(QStringLiteral("Cannot open project"));
                m_project.clear();
                return false;
            }
        }
        // Another run may be changing the file: nothing here writes to it without the lock.
        if (!lockProject(QFileInfo(path).absoluteFilePath())) {
            m_project.clear();
            return false;
        }
        // Only now: the lock keeps another run from still writing these files.
        removeLeftoverTemporaries();
    }
    // Nothing stores the project over its file until the user has seen what is missing and saves.
    if (!result.damage.isEmpty() || (!result.missingOriginals.isEmpty() && !m_missingOriginalsAccepted)) {
        m_project.autoSaveHeld = true;
        m_project.state.setModified(true);
    }
    // A theme named with the none text leaves the chooser empty.
    const QString theme = TrimText(m_project.style.text(keys::themeName));
    m_themes.setChooserText(theme == kNoneText ? QString() : theme);
    if (!result.themeFile.isEmpty()) {
        // With loading set, noteEdit() ignores the values the theme file sets.
        m_project.loading = true;
        ReadThemeFile(m_project.style, result.themeFile, m_rules);
        m_project.loading = false;
    }
    // Web images are rebuilt at once only when the project loaded and auto save is not held; pages
    // follow, and failures are shown last.
    if (result.loaded && result.webImagesOutdated && !m_project.autoSaveHeld) {
        ImageCommands pictures = imageCommands();
        pictures.gatherFailures();
        pictures.resizeImages();
        createAllPages();
        pictures.reportFailures();
    }
    return result.loaded;
}

void ProjectLifecycle::askToSave()
{
    // Only a project with pictures is offered for saving; the changes of an empty one are dropped
    // without a question.
    if (!m_project.images.empty() && m_prompts.message(MessageKind::Confirmation, kSaveQuestion, Buttons::YesNo) == Answer::Yes)
        save();
}

QString ProjectLifecycle::chooseProjectFile(const QString &title, const char *folderKey)
{
    FileRequest request;
    request.title = title;
    request.folder = m_session.folders().projectsFolder;
    request.filters = kProjectFilters;
    request.detailView = m_session.settings().openDialogDetails;
    // value(0) gives an empty string when the dialog was cancelled.
    return ChooseFiles(m_prompts, m_session.folders().settingsFile, request, {folderKey, "fiop"}).files.value(0);
}

bool ProjectLifecycle::openProject()
{
    BusyFlag busy(*this);
    if (m_project.state.isModified())
        askToSave();
    const QString file = chooseProjectFile(QStringLiteral("Open Project"), "lopop");
    if (file.isEmpty())
        return false;
    // The question was asked; the load must not ask it again.
    m_project.state.setModified(false);
    // A failed load leaves the state set to the none name.
    if (!load(file)) {
        m_project.state.set(kNoneText, false);
        return false;
    }
    AddRecentProject(m_session.settings().recentProjects, file);
    return true;
}

bool ProjectLifecycle::openRecent(const QString &path)
{
    BusyFlag busy(*this);
    if (m_project.state.isModified())
        askToSave();
    // The question was already asked; load() must not ask again.
    m_project.state.setModified(false);
    if (QFileInfo(path).isFile() && load(path)) {
        AddRecentProject(m_session.settings().recentProjects, path);
        return true;
    }
    QStringList &recent = m_session.settings().recentProjects;
    // A missing or unloadable file leaves the recent list, compared without case.
    recent.removeIf([&](const QString &entry) { return entry.compare(path, Qt::CaseInsensitive) == 0; });
    m_project.state.set(kNoneText, false);
    return false;
}

void ProjectLifecycle::removeAllRecent()
{
    m_session.settings().recentProjects.clear();
}

void ProjectLifecycle::removeObsoleteRecent()
{
    m_session.settings().recentProjects.removeIf([](const QString &entry) { return !QFileInfo(entry).isFile(); });
}

bool ProjectLifecycle::write(const QString &path)
{
    // The chooser's theme is stored before writing; an empty chooser stores the none text.
    const QString theme = TrimText(m_themes.chooserText());
    m_project.style.setText(keys::themeName, theme.isEmpty() ? kNoneText : theme);
    const FileResult written = WriteProject(m_project, path);
    if (!written.ok())
        m_prompts.error(written.error);
    return written.ok();
}

// The backup holds the file as it was before this save, so a save can always be taken back. It is
// put back as it was when the project file cannot be written.
bool ProjectLifecycle::writeWithBackup(const QString &path)
{
    QFile previous(path);
    // A refused save leaves the project modified, so its changes still count as unsaved.
    const QString refusal = SaveRefusal(path);
    if (!refusal.isEmpty()) {
        m_project.state.setModified(true);
        m_prompts.error(refusal);
        return false;
    }
    // With no file there yet, nothing is backed up.
    if (!previous.exists()) {
        if (!write(path))
            return false;
        m_project.autoSaveHeld = false;
        return true;
    }
    const QString backup = BackupPathOf(path);
    QFile oldBackup(backup);
    const bool hadBackup = oldBackup.exists();
    // The old backup is kept in memory to be put back if the save fails; an unreadable one becomes
    // empty bytes.
    const QByteArray oldBackupBytes = hadBackup && oldBackup.open(QIODevice::ReadOnly) ? oldBackup.readAll() : QByteArray();
    const FileResult backedUp = previous.open(QIODevice::ReadOnly) ? WriteFileAtomically(backup, previous.readAll())
                                                                   : FileResult::failure(previous.errorString());
    // A failed backup stops the save before the project file is touched.
    if (!backedUp.ok()) {
        m_project.state.setModified(true);
        m_prompts.error(SaveFailedMessage(backup, backedUp.error));
        return false;
    }
    if (write(path)) {
        // A saved project lets auto save write again.
        m_project.autoSaveHeld = false;
        return true;
    }
    // Putting the old backup back is the best left to do; the save's own failure was shown.
    if (hadBackup)
        (void)WriteFileAtomically(backup, oldBackupBytes);
    else
        QFile::remove(backup);
    return false;
}

bool ProjectLifecycle::save()
{
    BusyFlag busy(*this);
    // An empty project is never saved.
    if (m_project.images.empty()) {
        m_prompts.inform(QStringLiteral("Nothing to do"));
        return false;
    }
    // A project without a file goes to the Save As dialog.
    if (!m_project.state.isOpen())
        return saveAs();
    return writeWithBackup(m_project.state.path());
}

bool ProjectLifecycle::saveAs()
{
    BusyFlag busy(*this);
    if (m_project.images.empty()) {
        m_prompts.inform(QStringLiteral("Nothing to do"));
        return false;
    }
    FileRequest request;
    request.title = QStringLiteral("Save Project as ...");
    request.folder = m_session.folders().projectsFolder;
    request.filters = kSaveProjectFilters;
    // The dialog offers the current file's name, or "unknown" for a new project.
    request.fileName = m_project.state.isOpen() ? NameWithoutExtension(m_project.state.path()) : QStringLiteral("unknown");
    request.defaultSuffix = QStringLiteral("dps");
    request.detailView = m_session.settings().saveDialogDetails;
    const FileChoice choice = ChooseFiles(m_prompts, m_session.folders().settingsFile, request, {"lopsa", "fisa"}, true);
    return !choice.files.isEmpty() && saveAs(choice.files.front());
}

bool ProjectLifecycle::saveAs(const QString &path)
{
    BusyFlag busy(*this);
    if (m_project.images.empty()) {
        m_prompts.inform(QStringLiteral("Nothing to do"));
        return false;
    }
    return writeWithBackup(path);
}

void ProjectLifecycle::close()
{
    BusyFlag busy(*this);
    if (m_project.state.isModified())
        askToSave();
    // The project is cleared whatever was answered.
    m_project.clear();
    m_prompts.status(QString());
}

bool ProjectLifecycle::deleteProject()
{
    BusyFlag busy(*this);
    if (!m_project.state.isOpen())
        return false;
    const QString projectFile = m_project.state.path();
    const QString albumFolder = m_project.style.text(keys::albumFolder);
    const QString question = QStringLiteral("Are you sure to delete project: ") + FileNameOf(projectFile) +
        QStringLiteral("\nwith\nall Thumbs in: ") + albumFolder + QStringLiteral("\nand\nall Images in: ") +
        m_project.style.text(keys::imagesFolder);
    if (m_prompts.message(MessageKind::Confirmation, question, Buttons::YesNo) != Answer::Yes)
        return false;

    QStringList failed;
    // A folder the rules refuse is only warned about and stays; the project file still goes to the
    // trash. A missing folder is not a failure.
    if (!AlbumFolderRefusal(albumFolder, m_session.folders()).isEmpty())
        m_prompts.warn(QStringLiteral("This folder is not moved to the trash:\n") + albumFolder);
    else if (IsFolder(albumFolder) && !QFile::moveToTrash(QDir::cleanPath(albumFolder)))
        failed << albumFolder;
    if (QFileInfo(projectFile).isFile() && !QFile::moveToTrash(projectFile))
        failed << projectFile;
    if (!failed.isEmpty())
        m_prompts.error(QStringLiteral("Cannot move to the trash:\n") + failed.join(QStringLiteral("\n")));

    // The project is cleared even when moving something failed.
    m_project.clear();
    m_prompts.status(QString());
    return failed.isEmpty();
}

bool ProjectLifecycle::updateCurrentProject()
{
    if (m_project.images.empty())
        return false;
    bool picturesOk = true;
    {
        BusyFlag busy(*this);
        BusyScope cursor(m_prompts);
        m_prompts.status(QStringLiteral("updating ") + NameWithoutExtension(m_project.state.path()) + QStringLiteral(" ..."));
        const CleanupGuard guard(m_project, m_session.folders().dataFolder);
        ImageCommands pictures = imageCommands();
        pictures.gatherFailures();
        const QString imagesFolder = m_project.style.text(keys::imagesFolder);
        // The images folder must exist before web images are made into it.
        if (!QDir().mkpath(imagesFolder)) {
            m_prompts.error(FolderNotMadeMessage(PictureFolder::Images, imagesFolder, kUpdateImpossible));
            return false;
        }
        // Resize Images clears the folder's pictures itself, under the same guard.
        pictures.resizeImages();
        picturesOk = pictures.failures().isEmpty();
        const QString thumbsFolder = m_project.style.text(keys::thumbnailsFolder);
        if (!QDir().mkpath(thumbsFolder)) {
            m_prompts.error(FolderNotMadeMessage(PictureFolder::Thumbnails, thumbsFolder, kUpdateImpossible));
            pictures.reportFailures();
            return false;
        }
        // The thumbnails folder's pictures go, under the guard made above, before new thumbnails
        // are made.
        DeleteWrittenPictures(thumbsFolder, WrittenKind::Thumbnail, guard);
        pictures.createThumbnails();
        picturesOk = picturesOk && pictures.failures().isEmpty();
        createAllPages();
        pictures.reportFailures();
        m_prompts.status(QString());
    }
    autoSave();
    // True only when neither the web images nor the thumbnails listed failures.
    return picturesOk;
}

bool ProjectLifecycle::setNewPathForOriginalImages()
{
    const QString file = chooseProjectFile(QStringLiteral("Open Project to Correct"), nullptr);
    if (file.isEmpty())
        return false;
    const Utf16IniFile ini(file);
    // A file with no stored pictures has no path to correct.
    if (StoredPictureCount(ini) <= 0)
        return false;
    // The old path is the folder of the first picture's stored path.
    const QString oldPath = FolderOf(ini.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), QString()));
    const QString newPath = m_prompts.chooseFolder(QStringLiteral("Select the Folder with the Original Images"), oldPath);
    return setNewPathForOriginalImages(file, newPath);
}

bool ProjectLifecycle::setNewPathForOriginalImages(const QString &file, const QString &newFolder)
{
    const QString thumbs = QStringLiteral("Thumbs");
    // A damaged file is refused before anything is read from it.
    const QString damage = ProjectFileDamage(file);
    if (!damage.isEmpty()) {
        m_prompts.error(DamagedFileMessage(file, damage));
        return false;
    }
    const Utf16IniFile before(file);
    if (StoredPictureCount(before) <= 0)
        return false;
    // The stored album folders must pass the same rules as when loading.
    for (const StyleKey key : kAlbumFolders) {
        const QString folder = StoredText(before, key).value_or(QString());
        if (!folder.isEmpty() && !albumFolderAllowed(folder))
            return false;
    }
    const QString oldPath = FolderOf(before.readString(thumbs, QStringLiteral("Thumb0"), QString()));
    const QString newPath = NormalizeFolder(newFolder);
    if (file.isEmpty() || oldPath.isEmpty() || newPath.isEmpty()) {
        m_prompts.inform(QStringLiteral("Nothing to do"));
        return false;
    }
    const QString question = QStringLiteral("Project to Correct: ") + file + QStringLiteral("\nOld Path: ") + oldPath +
        QStringLiteral("\nNew Path: ") + newPath + QStringLiteral("\n\nContinue?\n\n");
    if (m_prompts.message(MessageKind::Confirmation, question, Buttons::YesNo) != Answer::Yes)
        return false;
    // Closing may ask to save the open project first.
    if (m_project.state.isOpen())
        close();
    // The file is locked before it is rewritten.
    if (!lockProject(file))
        return false;
    const QString refusal = SaveRefusal(file);
    if (!refusal.isEmpty()) {
        m_prompts.error(refusal);
        return false;
    }
    // Read again: closing may have saved the open project into this very file.
    Utf16IniFile ini(file);
    ini.setBatchMode(true);
    const int saved = StoredPictureCount(ini);
    for (int i = 0; i < saved; ++i) {
        const QString key = QStringLiteral("Thumb") + QString::number(i);
        // Each stored path has every occurrence of the old folder replaced: "C:/old/a.jpg" with
        // old "C:/old/" and new "D:/new/" becomes "D:/new/a.jpg".
        ini.writeString(thumbs, key, ReplaceAll(ini.readString(thumbs, key, QString()), oldPath, newPath));
    }
    if (const FileResult stored = ini.store(); !stored.ok()) {
        m_prompts.error(SaveFailedMessage(file, stored.error));
        return false;
    }
    return true;
}

DropResult ProjectLifecycle::drop(const QStringList &paths)
{
    // A dropped folder offers the wizard; a dropped project file loads the first path given.
    switch (DroppedItemOf(paths)) {
    case DroppedItem::Folder:
        return m_prompts.message(MessageKind::Confirmation, QStringLiteral("OK, start a new Project?"), Buttons::OkCancel) ==
                Answer::Ok
            ? DropResult::StartWizard
            : DropResult::Declined;
    case DroppedItem::ProjectFile:
        return load(QFileInfo(paths.front()).absoluteFilePath()) ? DropResult::Opened : DropResult::NotOpened;
    case DroppedItem::Nothing: break;
    }
    return DropResult::Ignored;
}

bool ProjectLifecycle::noteEdit(StyleKey key)
{
    // Values set while loading are no edits.
    if (m_project.loading)
        return false;
    switch (key.info().modified) {
    case ModifiedRule::None: return false;
    // Picture-related keys mark the project modified only while it has pictures; the result is
    // true only for WithPictures.
    case ModifiedRule::WithPictures:
    case ModifiedRule::WithPicturesNoPageView:
        if (m_project.images.empty())
            return false;
        m_project.state.setModified(true);
        return key.info().modified == ModifiedRule::WithPictures;
    // A theme value also marks the theme changed, then falls through to mark the project modified.
    case ModifiedRule::ThemeValue: m_themes.setThemeChanged(true); break;
    case ModifiedRule::Always: break;
    }
    markModified();
    return false;
}

void ProjectLifecycle::markModified()
{
    m_project.state.setModified(true);
}

void ProjectLifecycle::autoSave()
{
    if (isBusy())
        return;
    // An open, unheld project is written over its file without a backup; otherwise it is only
    // marked modified, so the user is asked later.
    if (m_project.state.isOpen() && !m_project.autoSaveHeld)
        write(m_project.state.path());
    else
        m_project.state.setModified(true);
}

ImageCommands ProjectLifecycle::imageCommands()
{
    ImageCommands commands(m_project, m_prompts, m_session.folders().dataFolder);
    // The setting is in megapixels and at least 1: 0 gives 1'000'000 pixels, 50 gives 50'000'000.
    commands.pixelLimit = std::uint64_t(std::max(1, m_session.settings().maxMegapixels)) * 1'000'000;
    return commands;
}

void ProjectLifecycle::createAllPages()
{
    WritePages(m_session);
}

bool ProjectLifecycle::chooseTheme(const QString &name)
{
    // Pages are rebuilt only when the theme was applied.
    if (!m_themes.chooseTheme(m_project, name, m_rules))
        return false;
    createAllPages();
    return true;
}

void ProjectLifecycle::createTheme(ColourPages pages, ScrollbarEditor &editor)
{
    CreateTheme(m_project.style, pages, m_session.settings(), editor);
    m_themes.setThemeChanged(true);
    markModified();
    createAllPages();
}

bool ProjectLifecycle::queryClose()
{
    // An empty project closes without questions, even with a changed theme.
    if (m_project.images.empty())
        return true;
    std::optional<Answer> themeAnswer;
    if (m_themes.themeChanged()) {
        themeAnswer = m_prompts.message(MessageKind::Confirmation, QStringLiteral("Save changes to Kelmo Theme File"),
                                        Buttons::YesNoCancel);
        if (*themeAnswer == Answer::Yes)
            m_themes.saveTheme(m_project.style);
    }
    if (m_project.state.isModified()) {
        const Answer answer = m_prompts.message(MessageKind::Confirmation, kSaveQuestion, Buttons::YesNoCancel);
        // A failed save keeps the window open, so the work is not lost with it.
        if (answer == Answer::Yes)
            return save();
        return answer == Answer::No;
    }
    // Without a theme question the empty optional differs from Cancel, so the window closes.
    return themeAnswer != Answer::Cancel;
}

void ProjectLifecycle::makeAlbumFolders(const QString &albumFolder)
{
    const QString thumbs = albumFolder + QStringLiteral("thumbs/");
    const QString images = albumFolder + QStringLiteral("images/");
    // The style keeps the folders even when making them fails; the images folder is tried only
    // after the thumbnails folder was made.
    m_project.style.setText(keys::albumFolder, albumFolder);
    m_project.style.setText(keys::thumbnailsFolder, thumbs);
    m_project.style.setText(keys::imagesFolder, images);
    if (!QDir().mkpath(thumbs))
        m_prompts.error(FolderNotMadeMessage(PictureFolder::Thumbnails, thumbs));
    else if (!QDir().mkpath(images))
        m_prompts.error(FolderNotMadeMessage(PictureFolder::Images, images));
}

QString LanguageTagOf(const QLocale &locale)
{
    const QString tag = locale.bcp47Name();
    // An empty tag or the C locale gives "en"; "de-DE" stays as it is.
    return tag.isEmpty() || tag == QLatin1String("C") ? QStringLiteral("en") : tag;
}

void ProjectLifecycle::startLanguage()
{
    m_project.style.setText(keys::pageLanguage, LanguageTagOf(QLocale::system()));
}

void ProjectLifecycle::startCopyright(const QString &copyright, bool shown)
{
    StyleSettings &style = m_project.style;
    style.setText(keys::copyright, copyright);
    for (const StyleKey key : {keys::copyrightOnAllPages, keys::menuCopyright})
        style.setFlag(key, shown && !copyright.isEmpty());
}

bool ProjectLifecycle::newProject()
{
    {
        BusyFlag busy(*this);
        if (m_project.state.isModified())
            askToSave();
        const QString current = m_project.style.text(keys::albumFolder);
        const QString chosen = m_prompts.chooseFolder(QStringLiteral("Select an empty Folder or create a new one."),
                                                      IsFolder(current) ? current : QString());
        // The chosen folder is checked in normalized form before the open project is touched.
        if (chosen.isEmpty() || !newAlbumAllowed(NormalizeFolder(chosen)))
            return false;
        if (holdsFiles(chosen) && m_prompts.message(MessageKind::Warning, kNotEmpty, Buttons::YesNo) != Answer::Yes)
            return false;

        // Cleared only after every check passed, so cancelling keeps the current project.
        m_project.clear();
        startLanguage();
        // The project before keeps its own copyright for the next; an example text is not taken over.
        const QString copyright = m_project.style.text(keys::copyright);
        if (IsExampleCopyright(copyright) || copyright.isEmpty())
            startCopyright(QString(), false);
        makeAlbumFolders(NormalizeFolder(chosen));

        const QString settingsFile = m_session.folders().settingsFile;
        FileRequest request;
        request.title = QStringLiteral("Get Your Images");
        // The last folder used for pictures, else the new album folder.
        request.folder = RecallDialogFolder(settingsFile, QStringLiteral("lop"));
        if (request.folder.isEmpty())
            request.folder = m_project.style.text(keys::albumFolder);
        request.filters = PictureDialogFilters();
        request.multiple = true;
        const FileChoice choice = ChooseFiles(m_prompts, settingsFile, request, {"lop", "fsel"});
        if (!choice.files.isEmpty()) {
            ImageCommands pictures = imageCommands();
            pictures.selectImages(choice.files);
            for (int i = 0; i < int(m_project.images.size()); ++i)
                m_project.setShortDescription(i, NameWithoutExtension(m_project.images[std::size_t(i)].fileName));
            pictures.resizeImages();
            pictures.rereadExifTexts();
        }
    }
    // Without pictures chosen, save() only reports that there is nothing to do.
    return save();
}

bool ProjectLifecycle::finishWizard(const WizardChoices &choices)
{
    if (choices.pictures.isEmpty()) {
        m_prompts.warn(QStringLiteral("Select Images for your Project"));
        return false;
    }
    if (const QString refusal = HomepageRefusal(choices.homepage); !refusal.isEmpty()) {
        m_prompts.error(refusal);
        return false;
    }
    const QString projectName = TrimText(choices.projectName);
    // A name with a slash, backslash or ".." is refused, so the project file stays in the projects
    // folder.
    if (projectName.isEmpty() || projectName.contains(u'/') || projectName.contains(u'\\') ||
        projectName.contains(QLatin1String(".."))) {
        m_prompts.warn(QStringLiteral("A project name cannot be empty nor hold \"/\", \"\\\" or \"..\":\n") + projectName);
        return false;
    }
    const QString projectPath = m_session.folders().projectsFolder + projectName + QStringLiteral(".dps");
    if (const QString refusal = SaveRefusal(projectPath); !refusal.isEmpty()) {
        m_prompts.error(refusal);
        return false;
    }
    const QString albumFolder = NormalizeFolder(TrimText(choices.albumFolder));
    if (!newAlbumAllowed(albumFolder))
        return false;
    // A folder with files is accepted without asking when it already holds an album's stylesheet.
    if (holdsFiles(albumFolder) && !holdsAlbum(albumFolder) &&
        m_prompts.message(MessageKind::Warning, kNotEmpty + QStringLiteral("\n") + albumFolder, Buttons::YesNo) != Answer::Yes)
        return false;
    if (QFileInfo::exists(projectPath) &&
        m_prompts.message(MessageKind::Confirmation,
                          QStringLiteral("A project of this name exists already:\n") + projectPath +
                              QStringLiteral("\nReplace it?"),
                          Buttons::YesNo) != Answer::Yes)
        return false;
    BusyScope cursor(m_prompts);
    // Closing may ask to save the project open before.
    close();
    startLanguage();
    // The lock is taken before anything is written under the new path.
    if (!lockProject(projectPath))
        return false;
    QDir().mkpath(albumFolder);
    makeAlbumFolders(albumFolder);

    StyleSettings &style = m_project.style;
    // Each value, switches included, is stored as its number text through the value rules.
    const std::pair<StyleKey, int> values[] = {
        {keys::imageMaxSize, choices.maxSize},
        {keys::imageQuality, choices.quality},
        {keys::resizeImages, choices.limitSize},
        {keys::resamplingFilter, choices.filter},
        {keys::resizeOnlyLarger, choices.onlyGreater},
        {keys::imageRatio, choices.ratio},
        {keys::addShortDescriptions, choices.addShort},
        {keys::addLongDescriptions, choices.addLong},
        {keys::addExif, choices.addExif},
        {keys::addExtraCode, choices.addExtra},
    };
    for (const auto &[key, value] : values)
        style.applyStored(key, QString::number(value), m_rules);
    style.setText(keys::indexTitle, choices.albumTitle);
    style.setText(keys::menuTitle, choices.albumTitle);
    startCopyright(ComposeCopyright(choices.ownerName, choices.ownerEmail, choices.homepage), choices.copyright);

    ImageCommands pictures = imageCommands();
    pictures.gatherFailures();
    // Admitted pictures are appended in order, each with its position as index.
    for (const QString &picture : pictures.admit(choices.pictures))
        m_project.images.push_back(m_project.newPicture(picture, int(m_project.images.size())));
    // The project file exists before the picture work starts.
    if (!write(projectPath))
        return false;

    // Pictures whose files fail leave the project.
    pictures.createAll(ImageCommands::Rebuild::Everything, ImageCommands::Failed::LeftOut);
    createAllPages();
    autoSave();
    // The theme the project records is the one its pages get: the one chosen, else the chooser's.
    const QString theme = TrimText(choices.theme.isEmpty() ? m_themes.chooserText() : choices.theme);
    // A theme that cannot be applied leaves the chooser empty and the theme file set to none.
    if (theme.isEmpty() || !chooseTheme(theme)) {
        m_themes.setChooserText(QString());
        style.setText(keys::themeFile, kNoneText);
    }
    pictures.reportFailures(true);
    // Written again so the file holds the theme and the pictures left after the work.
    if (!write(projectPath))
        return false;
    AddRecentProject(m_session.settings().recentProjects, projectPath);
    return true;
}

}
