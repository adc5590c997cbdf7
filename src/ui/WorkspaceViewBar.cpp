/*
 * Builds the strip of view controls above the thumbnail grid. Each control writes into the
 * session's settings, then asks the grid to rebuild, relayout or only repaint, and reports through
 * changed. The three colour buttons come from one table. changed saves at once after look and
 * label changes, only marks the project modified after spacing and colour changes, and does
 * neither while the project has no pictures.
 */
#include "ui/WorkspaceViewBar.h"

#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "ui/ThumbnailGrid.h"
#include "ui/UiColors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace kelmo {

namespace {

// One row per colour button: the button's and swatch's object names, its caption, and a pointer to
// the settings member it edits, so one lambda serves every row.
struct ColourCommand {
    const char *button;
    const char *caption;
    const char *swatch;
    UiColor ProgramSettings::*colour;
};
constexpr ColourCommand kColourCommands[] = {
    {"BtnColor", "BG Color ...", "Panelbg", &ProgramSettings::workspaceBackgroundColour},
    {"BtnColorSel", "Selected Color ...", "Panelsel", &ProgramSettings::workspaceSelectionColour},
    {"BtnScrollBoxColor", "Scrollbox BG C ...", "Panel7", &ProgramSettings::workspaceScrollColour},
};

// The inverse of colorOf: red 0x12, green 0x34 and blue 0x56 pack into 0x563412.
UiColor UiColorOf(const QColor &colour)
{
    return UiColor{std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 | std::uint32_t(colour.blue()) << 16};
}

void ShowSwatch(QLabel *swatch, UiColor colour)
{
    swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray").arg(colorOf(colour.bgr).name()));
}

}

WorkspaceViewBar::WorkspaceViewBar(ProgramSession &session, ProjectLifecycle &lifecycle, ThumbnailGrid *grid, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_lifecycle(lifecycle)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("WorkspaceViewBar"));
    // The window may be narrower than the strip; its end is then cut off.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ProgramSettings &settings = m_session.settings();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto *previous = new QToolButton(this);
    previous->setObjectName(QStringLiteral("BtnPrevItem"));
    previous->setArrowType(Qt::LeftArrow);
    previous->setToolTip(QStringLiteral("previous picture"));
    auto *next = new QToolButton(this);
    next->setObjectName(QStringLiteral("BtnNextItem"));
    next->setArrowType(Qt::RightArrow);
    next->setToolTip(QStringLiteral("next picture"));
    layout->addWidget(previous);
    layout->addWidget(next);
    connect(previous, &QToolButton::clicked, this, [this] {
        m_grid->previousPicture();
        // Emitted after the grid has moved, so receivers see the new picture.
        emit stepped();
    });
    connect(next, &QToolButton::clicked, this, [this] {
        m_grid->nextPicture();
        emit stepped();
    });

    layout->addWidget(new QLabel(QStringLiteral("Spacing"), this));
    auto *spacing = new QSpinBox(this);
    spacing->setObjectName(QStringLiteral("Spacing"));
    spacing->setRange(0, 100);
    // The value is set before the connection is made, so filling the box writes nothing back to
    // the settings.
    spacing->setValue(std::clamp(settings.workspaceSpacing, 0, 100));
    layout->addWidget(spacing);
    connect(spacing, &QSpinBox::valueChanged, this, [this](int value) {
        m_session.settings().workspaceSpacing = value;
        // A spacing change rebuilds the grid entirely, not just its layout.
        m_grid->rebuild();
        changed(false);
    });

    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("RGPanel"));
    view->setToolTip(QStringLiteral(" View "));
    auto *viewLayout = new QHBoxLayout(view);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    auto *views = new QButtonGroup(view);
    for (const auto &[look, caption] : {std::pair{WorkspaceLook::Raised, "3d"}, std::pair{WorkspaceLook::Flat, "flat"}}) {
        auto *choice = new QRadioButton(QLatin1String(caption), view);
        choice->setChecked(settings.workspaceLook == look);
        // The button id is the WorkspaceLook value, so idClicked's id converts straight back to
        // the look.
        views->addButton(choice, int(look));
        viewLayout->addWidget(choice);
    }
    layout->addWidget(view);
    connect(views, &QButtonGroup::idClicked, this, [this](int id) {
        m_session.settings().workspaceLook = WorkspaceLook(id);
        m_grid->viewport()->update();
        changed(true);
    });

    auto *label = new QCheckBox(QStringLiteral("with Name Label"), this);
    label->setObjectName(QStringLiteral("CBLabel"));
    label->setChecked(settings.workspaceNameLabels);
    layout->addWidget(label);
    connect(label, &QCheckBox::toggled, this, [this](bool on) {
        m_session.settings().workspaceNameLabels = on;
        // The view returns to the first row before the grid lays its cells out again.
        m_grid->verticalScrollBar()->setValue(0);
        m_grid->relayout();
        changed(true);
    });

    for (const ColourCommand &command : kColourCommands) {
        auto *swatch = new QLabel(this);
        swatch->setObjectName(QLatin1String(command.swatch));
        swatch->setFixedSize(14, 14);
        // settings.*command.colour reads the colour member that this row points to.
        ShowSwatch(swatch, settings.*command.colour);
        auto *button = new QPushButton(QLatin1String(command.caption), this);
        button->setObjectName(QLatin1String(command.button));
        layout->addWidget(swatch);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, swatch, member = command.colour] {
            UiColor &colour = m_session.settings().*member;
            const QColor chosen = QColorDialog::getColor(colorOf(colour.bgr), this);
            // A cancelled dialog returns an invalid colour, leaving the setting and the swatch
            // unchanged.
            if (!chosen.isValid())
                return;
            colour = UiColorOf(chosen);
            ShowSwatch(swatch, colour);
            m_grid->viewport()->update();
            changed(false);
        });
    }
    layout->addStretch(1);
}

void WorkspaceViewBar::changed(bool structural)
{
    // With no pictures the setting still changes, but the project is neither saved nor marked
    // modified.
    if (m_session.project().images.empty())
        return;
    if (structural)
        m_lifecycle.autoSave();
    else
        m_lifecycle.markModified();
}

}
