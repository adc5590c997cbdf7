#pragma once

#include "Verbs.h"

#include <QString>

namespace kelmo {
class AlbumProject;
struct ValueRules;
}

// Opening and saving a project for a verb, with the same rules as the window.
kelmo::ValueRules ValueRulesOf(const CliContext &context);

// Loads the project file with every load rule (messages on stderr); false when no project with
// pictures could be loaded. Verbs load into the session's project, so that the settings written at
// the end name it.
bool OpenProject(CliContext &context, const QString &path, kelmo::AlbumProject &project);

// Writes the project to its own file; false (with the message shown) when it could not be stored.
bool SaveProject(CliContext &context, kelmo::AlbumProject &project);
