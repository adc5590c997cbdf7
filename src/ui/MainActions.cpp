#include "ui/MainActions.h"

#include <QAction>
#include <QKeySequence>

namespace kelmo {

namespace {

constexpr ActionRow kRows[] = {
    {"ActionNewProject", "New ...", "Ctrl+N", "Create new project"},
    {"ActionNewProjectWizard", "New Wizard ...", "", ""},
    {"ActionOpenProject", "Open ...", "Ctrl+O", "Open an existing project"},
    {"ActionSaveProject", "Save", "Ctrl+S", "Save current project"},
    {"ActionSaveprojectAs", "Save as ...", "", "Save current project as"},
    {"ActionCloseProject", "Close", "Ctrl+W", "Close current project"},
    {"ActionDeleteProject", "Delete ...", "", "Delete current project"},
    {"ActionAddImages", "Add Images ...", "", "Add images to project"},
    {"ActionDeleteThumbnails", "Delete Thumbnails", "", "Delete selected thumbnails"},
    {"ActionCreateThumbnails", "Create Thumbnails", "", "Create thumbnails"},
    {"ActionCreateAll", "Create All [CSS, HTML and Thumbs]", "", "Create thumbs and pages (All)"},
    {"ActionCreatePages", "Create CSS and HTML Files", "", "Create complete album"},
    {"ActionCreateCSS", "Create CSS File", "", ""},
    {"ActionCreateHTML", "Create HTML Files", "", ""},
    {"ActionResizeImages", "Resize Images", "", "Resize mages"},
    {"ActionTransformImages", "Transform Images", "", ""},
    {"ActionExitprogram", "Exit", "Ctrl+Q", "Exit program"},
    {"ActionRemoveAllItems", "Remove All Items", "", ""},
    {"ActionRemoveObsolete", "Remove Obsolete Items", "", ""},
    {"ActionFullScreen", "Full Screen", "F11", ""},
    {"ActionRenameThemeFile", "Rename Theme File ...", "", ""},
    {"ActionDeleteThemeFile", "Delete Theme File", "", ""},
    {"ActionCopyColor2Clipboard", "Copy Color to Clipboard", "", ""},
    {"ActionPastColorfromClipboard", "Paste Color from Clipboard", "", ""},
    {"ActionCustomColor", "Custom Color", "", ""},
    {"ActionDSPSaveThemeAs", "Save Theme as ...", "", ""},
    {"ActionDSPLoadTheme", "Load Theme ...", "", ""},
    {"ActionSaveThemeFile", "Save Theme", "", ""},
    {"ActionGetAllThemes", "Get All Theme Files", "", ""},
    {"ActionFTP", "FTP ...", "", ""},
    {"ActionProjectInfo", "Project Info ...", "", ""},
    {"ActionHelp", "Help ...", "", ""},
    {"ActionNewPathImages", "Set New Path for Original Images", "", ""},
    {"ActionSetPortable", "Set Portable Mode", "", ""},
};

}

std::span<const ActionRow> MainActionRows()
{
    return kRows;
}

QHash<QString, QAction *> CreateMainActions(QObject *parent)
{
    QHash<QString, QAction *> actions;
    for (const ActionRow &row : kRows) {
        auto *action = new QAction(QString::fromUtf8(row.caption), parent);
        action->setObjectName(QLatin1String(row.name));
        action->setShortcut(QKeySequence(QLatin1String(row.shortcut)));
        action->setToolTip(QString::fromUtf8(*row.hint ? row.hint : row.caption));
        action->setStatusTip(QString::fromUtf8(row.hint));
        actions.insert(action->objectName(), action);
    }
    actions.value(QStringLiteral("ActionFullScreen"))->setCheckable(true);
    actions.value(QStringLiteral("ActionSetPortable"))->setCheckable(true);
    return actions;
}

}
