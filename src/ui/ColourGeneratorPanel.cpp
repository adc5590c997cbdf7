/*
 * Builds the "Create Theme" group as two side groups, one per kGenerators entry. Each entry names
 * its ProgramSettings fields through member pointers, so the same loop binds a ColourButton, a
 * slider and a checkbox to a different set of fields. Edits are written into the settings at once,
 * through references the lambdas capture, which is why settings must outlive the panel. The Create
 * Theme buttons and the colour button's context menu only emit signals and leave the work to the
 * owner.
 */
#include "ui/ColourGeneratorPanel.h"

#include "ui/ColourButton.h"
#include "ui/SettingsPageParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace kelmo {

namespace {

// One side of the generator and the settings it edits.
struct Generator {
    const char *title;
    // e.g. "TP" gives "BaseColorTP", "TrackBarTP" and "CrNewColInclTPTB".
    const char *suffix; // of the controls' names
    ColourPages pages;
    // Member pointers, applied to the settings passed to the constructor.
    UiColor ProgramSettings::*base;
    int ProgramSettings::*offset;
    bool ProgramSettings::*withScrollbars;
};
constexpr Generator kGenerators[] = {
    {"Thumbnail Pages", "TP", ColourPages::ThumbnailPages, &ProgramSettings::indexBaseColour, &ProgramSettings::indexColourShift,
     &ProgramSettings::indexSchemeWithTitleBorder},
    {"Photo Pages", "PP", ColourPages::PhotoPages, &ProgramSettings::photoBaseColour, &ProgramSettings::photoColourShift,
     &ProgramSettings::photoSchemeWithTitleBorder},
};

}

ColourGeneratorPanel::ColourGeneratorPanel(ProgramSettings &settings, QWidget *parent)
    : QGroupBox(QStringLiteral("Create Theme"), parent)
{
    setAlignment(Qt::AlignLeft);
    auto *layout = new QHBoxLayout(this);
    for (const Generator &generator : kGenerators) {
        QGroupBox *side = PageGroupBox(QString::fromLatin1(generator.title), this);
        auto *form = new QFormLayout(side);
        const QString suffix = QString::fromLatin1(generator.suffix);
        auto *base = new ColourButton(side);
        base->setObjectName(QStringLiteral("BaseColor") + suffix);
        // The button works with colour texts while the setting keeps BGR values, so the value is
        // converted both when shown and when chosen.
        UiColor &baseValue = settings.*generator.base;
        base->setColour(ColourTextOfBgr(baseValue.bgr));
        connect(base, &ColourButton::colourChosen, this,
                [&baseValue](const QString &colour) { baseValue.bgr = BgrOfColourText(colour); });
        connect(base, &QWidget::customContextMenuRequested, this,
                [this, base](QPoint at) { emit colourMenuRequested(base, base->mapToGlobal(at)); });
        int &offset = settings.*generator.offset;
        auto *slider = new QSlider(Qt::Horizontal, side);
        slider->setObjectName(QStringLiteral("TrackBar") + suffix);
        // The offset runs from -100 to 100; the label beside the slider shows the value as it
        // moves.
        slider->setRange(-100, 100);
        // The value is set before the slider is connected, so showing the stored offset writes
        // nothing back.
        slider->setValue(offset);
        slider->setMinimumWidth(160);
        auto *value = new QLabel(QString::number(offset), side);
        value->setMinimumWidth(30);
        connect(slider, &QSlider::valueChanged, this, [&offset, value](int v) {
            offset = v;
            value->setText(QString::number(v));
        });
        auto *offsetRow = new QHBoxLayout;
        offsetRow->addWidget(slider);
        offsetRow->addWidget(value);
        bool &withScrollbars = settings.*generator.withScrollbars;
        auto *inclusive = new QCheckBox(QStringLiteral("Inclusive Track Bar Colors"), side);
        inclusive->setObjectName(QStringLiteral("CrNewColIncl") + suffix + QStringLiteral("TB"));
        inclusive->setChecked(withScrollbars);
        // The checkbox writes its state straight into the setting.
        connect(inclusive, &QCheckBox::toggled, this, [&withScrollbars](bool on) { withScrollbars = on; });
        auto *create = PageCommandButton(QStringLiteral("Create Theme"), side);
        create->setObjectName(QStringLiteral("CreateTheme") + suffix);
        // pages is copied into the lambda, so each button reports its own side.
        connect(create, &QPushButton::clicked, this, [this, pages = generator.pages] { emit createThemeRequested(pages); });
        form->addRow(QStringLiteral("Base Color"), base);
        form->addRow(QStringLiteral("Lighter / Darker"), offsetRow);
        form->addRow(inclusive);
        form->addRow(create);
        layout->addWidget(side, 0, Qt::AlignTop);
    }
}

}
