#pragma once

#include "core/OptionalFile.h"

#include <QString>

#include <vector>

// Handing the album and its pictures to other programs: browsers, picture editors, the file manager.
namespace kelmo {

class Prompts;
struct ProgramSettings;

// Starts other programs. Opening by the desktop's default program needs the GUI library, so the
// window supplies that part; tests record instead of starting anything.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Hands the file or folder to the desktop's default program for it.
    virtual bool openWithDefault(const QString &path) = 0;
    // Starts program with the one argument; no shell sees either, so blanks and quotes are data.
    virtual bool run(const QString &program, const QString &argument);
    // Whether the desktop names a program for the file's type; true when it cannot tell.
    virtual bool hasDefaultProgram(const QString &path);
};

// An entry of the "View Album" drop-down: the default browser (no program) or a browser program.
struct BrowserChoice {
    QString caption;
    QString program;
    // From the settings file's "Browsers" list; the menu puts a separator before the first.
    bool listed = false;

    bool isDefault() const { return program.isEmpty(); }
    friend bool operator==(const BrowserChoice &, const BrowserChoice &) = default;
};

// "Default Browser"; "Selected Browser: NAME" when that program's file exists; then the
// settings file's "Browsers" list in its order.
std::vector<BrowserChoice> BrowserMenu(const OptionalFile &selectedBrowser, const QString &settingsFile);
// The browser "View Album" uses: the default one, or the selected one when the preferences say so.
BrowserChoice AlbumBrowser(const ProgramSettings &settings);

// Shows the album's first index page in the browser; a missing page or a refusal is told.
void ViewAlbum(const QString &albumFolder, const QString &indexName, const BrowserChoice &browser, Prompts &prompts,
               ProgramLauncher &launcher);

enum class PictureProgram { Default, External };
// Opens the picture's own file in its default program or in the external editor, if one is chosen.
void OpenPicture(const QString &picture, PictureProgram program, const OptionalFile &externalEditor, Prompts &prompts,
                 ProgramLauncher &launcher);

// Shows the folder in the file manager.
void BrowseFolder(const QString &folder, Prompts &prompts, ProgramLauncher &launcher);

}
