#pragma once

#include "core/AlbumProject.h"
#include "core/ProgramFolders.h"
#include "core/ProgramSettings.h"

#include <QString>

// The theme commands over the data folder's theme files and the theme chooser, whose entries are
// the settings' theme history and whose text is the settings' theme list text. Holds the
// theme-changed flag. Nothing here writes pages; choosing a theme leaves that to the caller.
namespace kelmo {

class Prompts;

class ThemeLibrary {
public:
    ThemeLibrary(const ProgramFolders &folders, ProgramSettings &settings, Prompts &prompts);

    // Theme values changed since the last theme save or choice.
    bool themeChanged() const { return m_changed; }
    void setThemeChanged(bool changed) { m_changed = changed; }

    const QStringList &names() const { return m_settings.themeHistory; }
    const QString &chooserText() const { return m_settings.themeListText; }
    void setChooserText(const QString &text) { m_settings.themeListText = text; }

    // Save Theme: the chooser's text without dots names the file in the data folder.
    bool saveTheme(const StyleSettings &style);
    // The colours page's button: any file, named into the chooser, clears the flag.
    bool saveThemeFile(const StyleSettings &style);
    // "Save Theme as ...": any file, nothing else changes.
    bool saveThemeAs(const StyleSettings &style);
    // "Load Theme ...": any file over the project's values, which counts as an edit of them.
    bool loadTheme(AlbumProject &project, const ValueRules &rules);
    // Reads the named theme over the project's values and remembers its file; false with a message
    // when the file is missing. The caller makes the pages.
    bool chooseTheme(AlbumProject &project, const QString &name, const ValueRules &rules);
    bool renameTheme(const QString &selected, AlbumProject &project);
    bool deleteTheme(const QString &selected);
    // Get All Theme Files: the chooser lists the data folder's theme files.
    void getAllThemeFiles();

private:
    // The data folder's file for a name, or empty after telling the user why the name is refused.
    QString fileOf(const QString &name);
    // The file of the chooser's selected theme; empty (with the message shown) when none is selected
    // or the name is refused.
    QString selectedFile(const QString &selected);
    bool write(const StyleSettings &style, const QString &path);
    QString chooseSaveFile(const QString &title, const char *filterKey);
    bool saveHistory();

    const ProgramFolders &m_folders;
    ProgramSettings &m_settings;
    Prompts &m_prompts;
    bool m_changed = false;
};

}
