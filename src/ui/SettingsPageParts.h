#pragma once

#include <QGroupBox>
#include <QPushButton>

// The pieces the settings pages' groups are made of.
namespace kelmo {

inline QGroupBox *PageGroupBox(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setAlignment(Qt::AlignLeft);
    return box;
}

// No default button: Return in a page's field must not run a command.
inline QPushButton *PageCommandButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

}
