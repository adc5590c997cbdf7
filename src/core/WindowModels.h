#pragma once

#include "core/ProjectState.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the windows show and accept, without their widgets: the state panels, the recent menus
// and what a drop holds. The desktop window draws them; the lifecycle acts on them.
namespace kelmo {

// Status bar texts and icons of the project state.
enum class StateIcon { Modified, Saved, NoProject };
QString ModifiedPanelText(const ProjectState &state);
StateIcon StateIconOf(const ProjectState &state);

// One item of the recent menus.
struct RecentMenuItem {
    enum class Kind { Open, Separator, Entry, RemoveAll, RemoveObsolete };
    Kind kind;
    QString caption;
    QString path; // entries only
};

// The recent menus' content for the recent list, rebuilt each time they are shown.
QList<RecentMenuItem> RecentMenu(const QStringList &recent);

// What a drop holds: one folder (a new project's pictures), one project file, or nothing to act on.
enum class DroppedItem { Nothing, Folder, ProjectFile };
DroppedItem DroppedItemOf(const QStringList &paths);

}
