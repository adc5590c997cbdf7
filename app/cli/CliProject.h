#pragma once

#include "Verbs.h"

#include "commands/ProjectLifecycle.h"
#include "core/StyleSettings.h"

#include <QString>

// The session's project with the lifecycle over it, for one verb: opened, changed and saved by
// the same rules as in the window (the project's theme re-applied, the automatic save after
// structural changes, the pages written after picture changes).
class CliAlbum {
public:
    explicit CliAlbum(CliContext &context);

    // What open does with a damaged file: refuse it, or take what can be read of it (to save that
    // into a new file, which is how it is rescued).
    enum class Damaged { Refused, ReadAsFarAsPossible };

    // Locks and opens a project file named on the command line; false when no project with
    // pictures loaded. A damaged file (unless taken as far as it reads), or one whose originals are
    // partly missing (unless the run was given "--drop-missing"), is refused: the project is closed
    // and nothing is changed.
    bool open(const QString &path, Damaged damaged = Damaged::Refused);

    CliContext &context;
    kelmo::AlbumProject &project;
    kelmo::ValueRules rules;
    kelmo::ProjectLifecycle lifecycle;
};
