/*
 * Builds the scrollbar colour-scheme group and ties its widgets to a ScrollbarEditor and the
 * StyleSettings it edits. The two set groups become tabs, and changing the tab switches the
 * editor's page. The command buttons call editor methods on the style. refresh() pulls everything
 * back from the editor and style: the tab, the base colour, and the seven colours of the active
 * set for the drawn scrollbar. Widgets only write into the editor; the panel learns of editor
 * changes only when refresh() is called.
 */
#include "ui/ScrollbarEditorPanel.h"

#include "ui/ColourButton.h"
#include "ui/ScrollbarPreview.h"
#include "ui/SettingsPageParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace kelmo {

// The two group boxes move into the tab widget, so the panel's tabs, not the caller, hold them
// from then on. The three parts each span grid rows 0 to 2, in columns 0, 1 and 2.
ScrollbarEditorPanel::ScrollbarEditorPanel(ScrollbarEditor &editor, StyleSettings &style, QGroupBox *thumbnailSet,
                                           QGroupBox *photoSet, QWidget *parent)
    : QGroupBox(QStringLiteral("Scrollbar Color Scheme"), parent)
    , m_editor(editor)
    , m_style(style)
{
    setAlignment(Qt::AlignLeft);
    auto *layout = new QGridLayout(this);
    m_sets = new QTabWidget(this);
    m_sets->setObjectName(QStringLiteral("ScrollbarSets"));
    // Each box's title becomes its tab's caption and is cleared on the box, so the caption is not
    // shown twice.
    for (QGroupBox *set : {thumbnailSet, photoSet}) {
        const QString title = set->title();
        set->setTitle(QString());
        set->setFlat(true);
        m_sets->addTab(set, title);
    }
    m_preview = new ScrollbarPreview(this);
    m_preview->setObjectName(QStringLiteral("ScrollbarPreview"));
    layout->addWidget(m_sets, 0, 0, 3, 1);
    layout->addWidget(m_preview, 0, 1, 3, 1);
    // buildCommands must run before showHints below, because showHints uses the Open and Save
    // buttons it creates.
    layout->addLayout(buildCommands(), 0, 2, 3, 1);

    showHints();
    // A user's tab change tells the editor first, so that the hints and the refresh read the new
    // page.
    connect(m_sets, &QTabWidget::currentChanged, this, [this](int index) {
        m_editor.showPage(index);
        showHints();
        refresh();
    });
    // The preview only knows the part. Pairing it with the editor's active set turns it into the
    // style key of that colour's row.
    connect(m_preview, &ScrollbarPreview::partClicked, this,
            [this](BarPart part) { emit partClicked(ScrollbarKey(m_editor.activeSet(), part)); });
}

// Creates the scheme-name field, the Open, Save and base-colour controls, the six editor commands
// in a two-column grid, and "Save Theme". It returns the column layout for the caller to place.
QVBoxLayout *ScrollbarEditorPanel::buildCommands()
{
    auto *commands = new QVBoxLayout;
    m_schemeName = new QLineEdit(this);
    m_schemeName->setObjectName(QStringLiteral("SchemeName"));
    m_schemeName->setPlaceholderText(QStringLiteral("scheme name"));
    // textEdited fires only for typing, so the setText calls after Open and Save below do not
    // write the name back a second time.
    connect(m_schemeName, &QLineEdit::textEdited, this, [this](const QString &text) { m_editor.schemeName = text; });
    m_open = PageCommandButton(QStringLiteral("Open ..."), this);
    m_open->setObjectName(QStringLiteral("OpenScheme"));
    m_save = PageCommandButton(QStringLiteral("Save ..."), this);
    m_save->setObjectName(QStringLiteral("SaveScheme"));
    m_base = new ColourButton(this);
    m_base->setObjectName(QStringLiteral("ScrollbarBaseColor"));
    m_base->setColour(m_editor.baseColour);
    connect(m_base, &ColourButton::colourChosen, this, [this](const QString &colour) { m_editor.baseColour = colour; });
    // The menu is requested with a global position, mapped from the button's own coordinates.
    connect(m_base, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { emit colourMenuRequested(m_base, m_base->mapToGlobal(at)); });
    commands->addWidget(m_schemeName);
    auto *files = new QHBoxLayout;
    files->addWidget(m_open);
    files->addWidget(m_save);
    files->addWidget(new QLabel(QStringLiteral("Base Color"), this));
    files->addWidget(m_base);
    commands->addLayout(files);

    using Command = void (ScrollbarEditor::*)(StyleSettings &);
    // Each caption is paired with a ScrollbarEditor member taking the style, so one loop can make
    // every button.
    const std::pair<const char *, Command> editorCommands[] = {
        {"Create New SC Colors", &ScrollbarEditor::createNewColours},
        {"Default Gray Scrollbar", &ScrollbarEditor::defaultGrey},
        {"Flat Scrollbar", &ScrollbarEditor::flat},
        {"Extreme Flat Scrollbar", &ScrollbarEditor::extremeFlat},
        {"Scrollbar 1 to Scrollbar 2", &ScrollbarEditor::copy1To2},
        {"Scrollbar 2 to Scrollbar 1", &ScrollbarEditor::copy2To1},
    };
    auto *editing = new QGridLayout;
    int place = 0;
    for (const auto &[caption, command] : editorCommands) {
        auto *button = PageCommandButton(QString::fromLatin1(caption), this);
        // The member pointer is captured by value, and each click calls that member on the editor
        // with the panel's style.
        connect(button, &QPushButton::clicked, this, [this, command] { (m_editor.*command)(m_style); });
        // Buttons fill two columns row by row. The fifth command (place 4) goes to row 2, column
        // 0.
        editing->addWidget(button, place / 2, place % 2);
        ++place;
    }
    commands->addLayout(editing);
    // "Save Theme" of the colours page: any file, named into the chooser.
    auto *saveTheme = PageCommandButton(QStringLiteral("Save Theme"), this);
    saveTheme->setObjectName(QStringLiteral("SaveThemeColors"));
    connect(saveTheme, &QPushButton::clicked, this, &ScrollbarEditorPanel::saveThemeRequested);
    commands->addWidget(saveTheme);
    commands->addStretch(1);

    // Opening or saving may change the editor's scheme name, so the field is refilled from the
    // editor afterwards.
    connect(m_open, &QPushButton::clicked, this, [this] {
        m_editor.openScheme(m_style);
        m_schemeName->setText(m_editor.schemeName);
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_editor.saveScheme(m_style);
        m_schemeName->setText(m_editor.schemeName);
    });
    return commands;
}

void ScrollbarEditorPanel::showHints()
{
    m_open->setToolTip(m_editor.openHint());
    m_save->setToolTip(m_editor.saveHint());
}

// Brings the tab into line with the editor's page, then repaints the base colour and the preview
// from the style.
void ScrollbarEditorPanel::refresh()
{
    if (m_sets->currentIndex() != m_editor.page()) {
        // The blocker keeps this programmatic tab change from reaching the currentChanged handler,
        // which would call showPage and refresh again. The hints are then updated here by hand
        // instead.
        const QSignalBlocker quiet(m_sets);
        m_sets->setCurrentIndex(m_editor.page());
        showHints();
    }
    m_base->setColour(m_editor.baseColour);
    // The colours are read in kScrollbarParts order, which is the order setColours expects.
    QStringList colours;
    for (const ScrollbarPart &part : kScrollbarParts)
        colours << m_style.text(ScrollbarKey(m_editor.activeSet(), part));
    m_preview->setColours(colours);
}

}
