#pragma once

#include <QWidget>

namespace kelmo {

// A plain container for the window's panels and pages, under the object name they are known by.
inline QWidget *NamedWidget(const char *name, QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}
