#pragma once

#include "ui/ColourButton.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

// Opens the context menu of a colour button, triggers the entry with the caption and gives the
// captions the menu offered.
inline QStringList triggerColourMenu(kelmo::ColourButton *button, const QString &caption)
{
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            captions << action->text();
            if (action->text() == caption)
                action->trigger();
        }
        menu->close();
    });
    emit button->customContextMenuRequested(QPoint(2, 2));
    return captions;
}
