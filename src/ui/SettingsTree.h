#pragma once

#include "core/StylePageRows.h"

class QTreeWidget;
class QTreeWidgetItem;

// The settings tree `TV`: eleven groups, each a top node with its children, every node leading to
// a page of the settings pages.
namespace kelmo {

// Fills the tree from the groups' texts ("name=page,..."; the first pair is the top node) and
// expands it; node names cannot be edited.
void FillSettingsTree(QTreeWidget *tree);
// The page a node leads to.
int SettingsPageOf(const QTreeWidgetItem *item);

}
