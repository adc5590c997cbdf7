/*
 * Fills a QTreeWidget from a fixed table of group strings, each a comma-separated run of
 * "name=page" pairs. The first pair of a group becomes a top-level node and the rest become its
 * children. Every node stores its page number under a user role, and SettingsPageOf reads that
 * number back from a node.
 */
#include "ui/SettingsTree.h"

#include <QStringList>
#include <QTreeWidget>

namespace kelmo {

namespace {

// Each string is one group, and the groups appear in the tree in array order. A name cannot hold a
// comma because the text is split on commas. The same name may appear in two groups with different
// pages, as "Font and Colors" does with pages 2 and 5.
constexpr const char *kGroups[] = {
    "Thumbnail=0,Properties=0,Descriptions=1",
    "Images=0,Resize Images=0",
    "Thumbnail Pages 1 .. 3=2,Page Name=2,Link Appearance=2,Columns and Rows=2,Font and Colors=2,Title=2,"
    "Thumb Border=3,Short Descriptions=3,Copyright=4",
    "Photo Pages 1 .. 3=5,Font and Colors=5,Title=5,Navigation Buttons=6,Long Descriptions=6,EXIF Data=7",
    "Extra Data=8",
    "Framed Album=9,Menu Position=9,Amount Columns=9,Menu Title=9,Navigation=9,Own HTML Page=9",
    "Back GroundImage=10,Thumbnail Image=10,Photo Page Image=11,Thumb Cell=15",
    "Short descriptions-Content=1",
    "Scrollbars=12,Colors=12",
    "Create Theme=13",
    "Transform Images=14",
    "Today's Screens=16,Pictures=16,Pages=16",
};

constexpr int kPageRole = Qt::UserRole;

// Splits at the last '=', so "Font and Colors=5" gives the text "Font and Colors" and page 5. A
// pair without '=' keeps its whole text as the name and leads to page 0, because toInt of a
// non-number gives 0.
QTreeWidgetItem *nodeFor(const QString &pair)
{
    const qsizetype at = pair.lastIndexOf(u'=');
    auto *item = new QTreeWidgetItem(QStringList{pair.left(at)});
    item->setData(0, kPageRole, pair.mid(at + 1).toInt());
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}

void FillSettingsTree(QTreeWidget *tree)
{
    tree->clear();
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const char *group : kGroups) {
        const QStringList pairs = QString::fromLatin1(group).split(u',');
        QTreeWidgetItem *top = nodeFor(pairs.front());
        for (const QString &pair : pairs.mid(1))
            top->addChild(nodeFor(pair));
        tree->addTopLevelItem(top);
    }
    tree->expandAll();
}

int SettingsPageOf(const QTreeWidgetItem *item)
{
    // A null item, or one that never had the role set, leads to page 0.
    return item ? item->data(0, kPageRole).toInt() : 0;
}

}
