#pragma once

#include "site/ScrollbarColors.h"

#include <QGroupBox>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The "Scrollbar Color Scheme" group of the colours page: the two colour sets as tabs, the drawn
// scrollbar of the active one, the scheme files, the base colour and the editor's commands. The
// sets' colour choosers are the pages' row controls; the panel hosts their groups.
namespace kelmo {

class ColourButton;
class ScrollbarPreview;

class ScrollbarEditorPanel : public QGroupBox {
    Q_OBJECT
public:
    // The commands work on style, which outlives the panel.
    ScrollbarEditorPanel(ScrollbarEditor &editor, StyleSettings &style, QGroupBox *thumbnailSet, QGroupBox *photoSet,
                         QWidget *parent = nullptr);

    // The tab, the base colour and the drawn scrollbar follow the editor and the style.
    void refresh();

signals:
    void colourMenuRequested(kelmo::ColourButton *button, QPoint globalPosition);
    // A part of the drawn scrollbar was clicked: the row of its colour in the active set.
    void partClicked(kelmo::StyleKey key);
    // "Save Theme" of the colours page.
    void saveThemeRequested();

private:
    QVBoxLayout *buildCommands();
    void showHints();

    ScrollbarEditor &m_editor;
    StyleSettings &m_style;
    QTabWidget *m_sets = nullptr;
    ScrollbarPreview *m_preview = nullptr;
    QLineEdit *m_schemeName = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_save = nullptr;
    ColourButton *m_base = nullptr;
};

}
