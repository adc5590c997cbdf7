#pragma once

#include <QHash>
#include <QString>

#include <span>

class QAction;
class QObject;

// The main window's named commands: one row per action with its caption, short-cut and hint.
namespace kelmo {

struct ActionRow {
    const char *name;
    const char *caption;
    const char *shortcut; // empty: none
    const char *hint;
};

std::span<const ActionRow> MainActionRows();

// One QAction per row, owned by parent and named by the row; checkable where the command toggles.
QHash<QString, QAction *> CreateMainActions(QObject *parent);

}
