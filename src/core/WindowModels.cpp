/*
 * Turns the project state and plain path lists into what the main window shows and acts on,
 * without widgets: the status panel's text and icon, the recent menu's items, and the kind of a
 * dropped item.
 */
#include "core/WindowModels.h"

#include "core/TextUtils.h"

#include <QFileInfo>

namespace kelmo {

QString ModifiedPanelText(const ProjectState &state)
{
    return state.isModified() ? QStringLiteral("Modified") : QStringLiteral(" ");
}

StateIcon StateIconOf(const ProjectState &state)
{
    if (!state.isOpen())
        return StateIcon::NoProject;
    return state.isModified() ? StateIcon::Modified : StateIcon::Saved;
}

QList<RecentMenuItem> RecentMenu(const QStringList &recent)
{
    using Kind = RecentMenuItem::Kind;
    QList<RecentMenuItem> items;
    // The Open item and its separator appear only when there are entries, while the closing
    // separator and both remove items are always added, so an empty list yields three items.
    if (!recent.isEmpty())
        items << RecentMenuItem{Kind::Open, QStringLiteral("Open ..."), {}} << RecentMenuItem{Kind::Separator, {}, {}};
    for (qsizetype i = 0; i < recent.size(); ++i)
        items << RecentMenuItem{Kind::Entry, QString::number(i + 1) + QStringLiteral(" - ") + FileNameOf(recent[i]), recent[i]};
    items << RecentMenuItem{Kind::Separator, {}, {}} << RecentMenuItem{Kind::RemoveAll, QStringLiteral("Remove All Items"), {}}
          << RecentMenuItem{Kind::RemoveObsolete, QStringLiteral("Remove Obsolete Items"), {}};
    return items;
}

DroppedItem DroppedItemOf(const QStringList &paths)
{
    if (paths.size() != 1)
        return DroppedItem::Nothing;
    const QFileInfo item(paths.front());
    // A folder is checked first; the suffix test ignores case, so "A.DPS" counts as a project
    // file.
    if (item.isDir())
        return DroppedItem::Folder;
    if (item.isFile() && item.suffix().toLower() == QLatin1String("dps"))
        return DroppedItem::ProjectFile;
    return DroppedItem::Nothing;
}

}
