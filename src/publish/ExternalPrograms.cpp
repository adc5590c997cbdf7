/*
 * Decides how albums, pictures and folders are handed to other programs, and reports each refusal
 * or failure through Prompts. Every start goes through a ProgramLauncher, so the window or a test
 * decides what opening really does. The browser menu combines the preferences' selected browser
 * with a "Browsers" list read from the settings file.
 */
#include "publish/ExternalPrograms.h"

#include "core/AppInfo.h"
#include "core/IniFile.h"
#include "core/ProgramSettings.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace kelmo {

namespace {

// The desktop is asked for a file type's program; a desktop that does not answer soon counts as
// having one, and the opening itself is left to report.
constexpr int kQueryWaitMs = 3000;

bool chosen(const QString &program)
{
    // A stored program counts only when it is not blank after trimming and FileFromStored accepts
    // the trimmed text.
    const QString text = TrimText(program);
    return !text.isEmpty() && FileFromStored(text);
}

bool chosen(const OptionalFile &program)
{
    // An absent file is never chosen.
    return program && chosen(*program);
}

}

bool ProgramLauncher::run(const QString &program, const QString &argument)
{
    return QProcess::startDetached(program, {argument});
}

bool ProgramLauncher::hasDefaultProgram(const QString &path)
{
#if defined(Q_OS_LINUX)
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    // On a timeout or a crash the query is killed and the answer is true; otherwise an empty
    // answer from xdg-mime means the type has no program.
    if (!query.waitForFinished(kQueryWaitMs) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    // Other platforms cannot ask, so they always answer true.
    Q_UNUSED(path);
    return true;
#endif
}

std::vector<BrowserChoice> BrowserMenu(const OptionalFile &selectedBrowser, const QString &settingsFile)
{
    std::vector<BrowserChoice> menu{{QStringLiteral("Default Browser"), {}, false}};
    // The selected browser is offered only when it is chosen and names an existing file.
    if (chosen(selectedBrowser) && QFileInfo(*selectedBrowser).isFile())
        menu.push_back({QStringLiteral("Selected Browser: ") + NameWithoutExtension(*selectedBrowser), *selectedBrowser, false});
    const AnsiIniFile ini(settingsFile);
    const QString section = QStringLiteral("Browsers");
    const int count = ini.readInteger(section, QStringLiteral("count"), 0);
    // Entries F0 to F(count-1) are read and empty ones are skipped, so count 3 with F1 empty gives
    // two listed browsers.
    for (int i = 0; i < count; ++i) {
        const QString program = ini.readString(section, QStringLiteral("F") + QString::number(i), QString());
        if (!program.isEmpty())
            menu.push_back({NameWithoutExtension(program), program, true});
    }
    return menu;
}

BrowserChoice AlbumBrowser(const ProgramSettings &settings)
{
    if (settings.previewWithDefaultBrowser)
        return {QStringLiteral("Default Browser"), {}, false};
    // When StoredFile gives an empty path, the returned choice has no program and so counts as the
    // default browser.
    const QString browser = StoredFile(settings.externalBrowser);
    return {QStringLiteral("Selected Browser: ") + NameWithoutExtension(browser), browser, false};
}

void ViewAlbum(const QString &albumFolder, const QString &indexName, const BrowserChoice &browser, Prompts &prompts,
               ProgramLauncher &launcher)
{
    // The two parts are joined without a separator, so albumFolder must already end with one.
    const QString index = albumFolder + indexName;
    if (!QFileInfo(index).isFile()) {
        prompts.inform(index + QStringLiteral("\ndoes not exist, create it"));
        return;
    }
    if (browser.isDefault()) {
        if (!launcher.openWithDefault(index))
            prompts.error(QStringLiteral("No default browser defined"));
    } else if (!chosen(browser.program) || !launcher.run(browser.program, index)) {
        prompts.error(QStringLiteral("Cannot open html file"));
    }
}

void OpenPicture(const QString &picture, PictureProgram program, const OptionalFile &externalEditor, Prompts &prompts,
                 ProgramLauncher &launcher)
{
    if (program == PictureProgram::Default) {
        // A type without a default program is reported without trying to open it.
        if (!launcher.hasDefaultProgram(picture) || !launcher.openWithDefault(picture))
            prompts.error(QStringLiteral("No associated executable found"));
        return;
    }
    if (!chosen(externalEditor)) {
        prompts.inform(QStringLiteral("Select an external editor, see preferences"));
        return;
    }
    // An empty picture path is refused before the editor is started.
    if (picture.isEmpty() || !launcher.run(*externalEditor, picture))
        prompts.error(QStringLiteral("Cannot open image"));
}

void BrowseFolder(const QString &folder, Prompts &prompts, ProgramLauncher &launcher)
{
    if (!QFileInfo(folder).isDir())
        prompts.inform(QStringLiteral("Path does not exist"));
    else if (!launcher.openWithDefault(folder))
        prompts.error(QStringLiteral("Cannot browse folder"));
}

}
