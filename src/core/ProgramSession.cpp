/*
 * Runs start-up and shut-down around ProgramFolders and ProgramSettings. start() reads the mode
 * marker, settles the folders, installs the shipped data and reads the settings. finish() writes
 * the marker and the settings back. Mode switches are refused until startupDone() clears
 * m_starting.
 */
#include "core/ProgramSession.h"

#include "core/AppInfo.h"
#include "core/Prompts.h"
#include "core/ShippedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelmo {

ProgramSession::ProgramSession(Prompts &prompts, FolderSources sources)
    : m_prompts(prompts)
    , m_sources(std::move(sources))
{
}

bool ProgramSession::start()
{
    m_starting = true;
    // Clearing the folders empties baseFolder, so the settle below counts as a first one and
    // copies nothing.
    m_folders = {};
    m_folders.portable = ReadPortableMarker(m_sources.programFolder);
    if (!SettleFolders(m_folders, m_sources, m_prompts, m_project.state))
        return false;
    InstallShippedData(m_folders.dataFolder);
    ReadMainSettings(m_settings, m_folders.settingsFile);
    if (m_settings.themeHistory.isEmpty()) {
        // With no stored history, the theme files in the data folder seed it by name without the
        // extension, e.g. "blue.dtf" gives "blue".
        const QStringList themes = QDir(m_folders.dataFolder).entryList({QStringLiteral("*.dtf")}, QDir::Files, QDir::Name);
        for (const QString &file : themes)
            m_settings.themeHistory.append(QFileInfo(file).completeBaseName());
    }
    return true;
}

void ProgramSession::togglePortableMode()
{
    if (m_starting)
        return;
    m_folders.portable = !m_folders.portable;
    // After start-up baseFolder is set, so this settle copies files to the new folders; its result
    // is not checked.
    SettleFolders(m_folders, m_sources, m_prompts, m_project.state);
}

QString ProgramSession::portableActionCaption() const
{
    return m_folders.portable ? QStringLiteral("Deactivate Portable Mode") : QStringLiteral("Activate Portable Mode");
}

QString ProgramSession::modeText() const
{
    return m_folders.portable ? QStringLiteral("Portable Mode") : QStringLiteral("Default Mode");
}

FileResult ProgramSession::finish()
{
    WritePortableMarker(m_folders.programFolder, m_folders.portable);
    QFile::remove(m_folders.dataFolder + QStringLiteral("__temp.html"));
    m_settings.lastProject = FileFromStored(m_project.state.path());
    return WriteMainSettings(m_settings, m_folders.settingsFile);
}

}
