/*
 * Carries out the theme commands: saving, loading, choosing, renaming and deleting theme files. It
 * links them to the user prompts, the settings' theme list text and history, and the open album
 * project. Every name passes through fileOf, which warns and returns an empty path when the name
 * cannot address a data-folder file; callers treat empty as "stop". Every save passes through
 * write, which reports failures. m_changed is cleared after saving or choosing a named theme and
 * set after loading an arbitrary file. History is written to the settings file only after a rename
 * or a delete.
 */
#include "site/ThemeLibrary.h"

#include "core/AppInfo.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "site/ThemeFile.h"

#include <QFile>
#include <QFileInfo>

namespace kelmo {

namespace {

// The same filter list serves both the save and the load dialogs.
const QStringList kThemeFilters = {QStringLiteral("Kelmo Theme Files (*.dtf)"), QStringLiteral("All Files (*)")};

}

ThemeLibrary::ThemeLibrary(const ProgramFolders &folders, ProgramSettings &settings, Prompts &prompts)
    : m_folders(folders)
    , m_settings(settings)
    , m_prompts(prompts)
{
}

QString ThemeLibrary::fileOf(const QString &name)
{
    if (const auto problem = ThemeNameProblem(name)) {
        // The caller sees only the empty result; the warning has already been shown.
        m_prompts.warn(*problem);
        return {};
    }
    return ThemeFilePath(m_folders.dataFolder, name);
}

bool ThemeLibrary::write(const StyleSettings &style, const QString &path)
{
    const FileResult written = WriteThemeFile(style, path);
    if (!written.ok())
        m_prompts.error(FailureMessage(QStringLiteral("Cannot save theme file"), path, written.error));
    return written.ok();
}

QString ThemeLibrary::chooseSaveFile(const QString &title, const char *filterKey)
{
    FileRequest request;
    request.title = title;
    request.folder = m_folders.dataFolder;
    request.filters = kThemeFilters;
    // mid(1) drops the leading dot, so ".dtf" becomes "dtf".
    request.defaultSuffix = QString::fromLatin1(kThemeExtension).mid(1);
    // value(0) yields the first chosen file, or an empty string when the dialog returns none.
    return ChooseFiles(m_prompts, m_folders.settingsFile, request, {nullptr, filterKey}, true).files.value(0);
}

bool ThemeLibrary::saveHistory()
{
    return WriteThemeHistory(m_settings, m_folders.settingsFile).ok();
}

bool ThemeLibrary::saveTheme(const StyleSettings &style)
{
    // Dots are removed before trimming, so " my.theme " becomes "mytheme".
    const QString name = TrimText(ThemeNameWithoutDots(m_settings.themeListText));
    const QString path = fileOf(name);
    if (path.isEmpty())
        return false;
    // The list text and history take the new name before writing, so they keep it even if the
    // write fails.
    m_settings.themeListText = name;
    AddThemeHistory(m_settings.themeHistory, name);
    if (!write(style, path))
        return false;
    // The changed flag is cleared only after a successful write.
    m_changed = false;
    return true;
}

bool ThemeLibrary::saveThemeFile(const StyleSettings &style)
{
    const QString path = chooseSaveFile(QStringLiteral("Save Theme Files as"), nullptr);
    if (path.isEmpty() || !write(style, path))
        return false;
    // History gets the bare file name, even for a file saved outside the data folder.
    AddThemeHistory(m_settings.themeHistory, ThemeNameOf(path));
    m_changed = false;
    return true;
}

bool ThemeLibrary::saveThemeAs(const StyleSettings &style)
{
    const QString path = chooseSaveFile(QStringLiteral("Save Theme as ..."), "fithms");
    // Neither the history nor the changed flag is touched here.
    return !path.isEmpty() && write(style, path);
}

bool ThemeLibrary::loadTheme(AlbumProject &project, const ValueRules &rules)
{
    FileRequest request;
    request.title = QStringLiteral("Load Theme ...");
    request.folder = m_folders.dataFolder;
    request.filters = kThemeFilters;
    const FileChoice choice = ChooseFiles(m_prompts, m_folders.settingsFile, request, {nullptr, "fithmo"});
    if (choice.files.isEmpty())
        return false;
    // Only the first chosen file is read.
    ReadThemeFile(project.style, choice.files.front(), rules);
    m_changed = true;
    project.state.setModified(true);
    return true;
}

bool ThemeLibrary::chooseTheme(AlbumProject &project, const QString &name, const ValueRules &rules)
{
    const QString path = fileOf(name);
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isFile()) {
        m_prompts.inform(path + QStringLiteral("\ndoes not exist"));
        return false;
    }
    m_settings.themeListText = name;
    // The theme file path is recorded in the style before its values are read over it.
    project.style.setText(keys::themeFile, path);
    m_changed = false;
    // The loading flag is raised only for the duration of the read.
    project.loading = true;
    ReadThemeFile(project.style, path, rules);
    project.loading = false;
    project.state.setModified(true);
    return true;
}

QString ThemeLibrary::selectedFile(const QString &selected)
{
    if (selected.isEmpty()) {
        // An empty selection only informs, while a bad name warns through fileOf.
        m_prompts.inform(QStringLiteral("Please select a Kelmo theme file"));
        return {};
    }
    return fileOf(selected);
}

bool ThemeLibrary::renameTheme(const QString &selected, AlbumProject &project)
{
    const QString path = selectedFile(selected);
    if (path.isEmpty())
        return false;
    // The source must exist before the user is asked for a new name.
    if (!QFileInfo(path).isFile()) {
        m_prompts.warn(path + QStringLiteral(" does not exist"));
        return false;
    }
    const auto answer = m_prompts.askText(QStringLiteral("Rename Kelmo theme file"), QString(), selected);
    // A cancelled prompt gives no value and ends the rename.
    if (!answer)
        return false;
    const QString name = TrimText(ThemeNameWithoutDots(*answer));
    const QString target = fileOf(name);
    if (target.isEmpty())
        return false;
    // QFile::rename does not overwrite, so renaming onto an existing theme fails here.
    if (!QFile::rename(path, target)) {
        m_prompts.error(QStringLiteral("Cannot rename theme file"));
        return false;
    }
    QStringList &history = m_settings.themeHistory;
    // Only the first matching entry is renamed; removeDuplicates then drops the entry if the new
    // name was already listed.
    const qsizetype at = history.indexOf(selected);
    if (at >= 0)
        history[at] = name;
    history.removeDuplicates();
    // The list text follows the rename only when it showed the renamed theme.
    if (m_settings.themeListText == selected)
        m_settings.themeListText = name;
    project.state.setModified(true);
    saveHistory();
    return true;
}

bool ThemeLibrary::deleteTheme(const QString &selected)
{
    const QString path = selectedFile(selected);
    if (path.isEmpty())
        return false;
    if (m_prompts.message(MessageKind::Confirmation, QStringLiteral("Delete the selected theme: ") + selected, Buttons::YesNo) !=
        Answer::Yes)
        return false;
    // The entry leaves the in-memory history before the delete is attempted. The history is saved
    // only when the delete succeeds.
    m_settings.themeHistory.removeAll(selected);
    if (!QFile::remove(path)) {
        m_prompts.inform(QStringLiteral("Cannot delete ") + path);
        return false;
    }
    saveHistory();
    return true;
}

void ThemeLibrary::getAllThemeFiles()
{
    // The whole history is replaced by the data folder's theme names, in sorted order.
    m_settings.themeHistory = ThemeNamesIn(m_folders.dataFolder);
}

}
