#pragma once

#include "core/AlbumProject.h"
#include "core/FileResult.h"
#include "core/ProgramFolders.h"
#include "core/ProgramSettings.h"
#include "core/ProjectState.h"

// The program's start-up and shut-down that the desktop program and kelmo-cli share: the mode
// marker, the folders, the settings file and the theme history. It owns the one open project.
namespace kelmo {

class Prompts;

class ProgramSession {
public:
    explicit ProgramSession(Prompts &prompts, FolderSources sources = FolderSources::ofThisProcess());

    // Reads the marker, settles the folders and reads the settings. False when the program cannot
    // run (no per-user data folder).
    bool start();
    // Ends the start-up phase; until then the mode cannot be switched.
    void startupDone() { m_starting = false; }
    bool isStarting() const { return m_starting; }

    // Flips the mode and settles the folders again, copying the data and project files.
    // Does nothing during start-up.
    void togglePortableMode();
    // "Deactivate Portable Mode" / "Activate Portable Mode", and the status panel's mode text.
    QString portableActionCaption() const;
    QString modeText() const;

    // Stores the mode, removes the temporary preview page and writes the settings. A failure means
    // the run's settings are lost; the program ends anyway.
    FileResult finish();

    const ProgramFolders &folders() const { return m_folders; }
    ProgramSettings &settings() { return m_settings; }
    const ProgramSettings &settings() const { return m_settings; }
    AlbumProject &project() { return m_project; }
    ProjectState &projectState() { return m_project.state; }
    Prompts &prompts() { return m_prompts; }

private:
    Prompts &m_prompts;
    FolderSources m_sources;
    ProgramFolders m_folders;
    ProgramSettings m_settings;
    AlbumProject m_project;
    bool m_starting = true;
};

}
