/*
 * Builds the numbered settings pages from the kPageRows table: one control per row, grouped into
 * boxes and packed into height-limited columns on each page. Each control is recorded both in
 * m_bound (row plus widget) and in m_controlOfRow by style-key index. User edits go through
 * setNumber or setText into the project's style and then through edited(), which tells the
 * ProjectLifecycle and emits the signals. refreshFromProject refills every control from the style
 * with m_filling set, so the signals the refilling fires write nothing back. Dependent controls,
 * the navigation preview, theme commands, the scrollbar editor and the colour generator hang off
 * the same flow.
 */
#include "ui/SettingsPages.h"

#include "commands/ProjectLifecycle.h"
#include "core/AppInfo.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "site/NavigationButtons.h"
#include "site/ThumbnailSizes.h"
#include "ui/ColourButton.h"
#include "ui/ColourGeneratorPanel.h"
#include "ui/FlowLayout.h"
#include "ui/MainWindow.h"
#include "ui/ScrollbarEditorPanel.h"
#include "ui/SettingsPageParts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace kelmo {

namespace {

// The text that marks "no file" in path settings and on the clear button.
const QString kNoneText = QString::fromLatin1(kNone);
constexpr int kPreviewSize = 64;
// Option buttons fill columns of three from the top. The fifth entry (index 4) lands in row 1 of
// column 1.
constexpr int kRadiosPerColumn = 3;
// Groups are stacked in columns up to this height, so that a page fits the bottom panel.
constexpr int kColumnHeight = 380;
constexpr const char *kSideCaptions[] = {"Top", "Left", "Right", "Bottom"};

const QStringList kPictureFilters = {
    QStringLiteral("Pictures (*.jpg *.jpeg *.jpe *.png *.gif *.bmp *.pcx *.pnm *.ppm *.pgm *.tif *.tiff *.jp2 *.jpc)"),
    QStringLiteral("All Files (*)")};
const QStringList kHtmlFilters = {QStringLiteral("HTML Files (*.htm*)"), QStringLiteral("All Files (*)")};

// A control that shows a chosen file: its path, a chooser button, a button back to "[none]" and,
// for pictures, a small preview.
class PathField : public QWidget {
public:
    // The path is read-only, so the value only changes through the two buttons. A preview label
    // exists only for picture fields; otherwise preview stays null.
    PathField(bool withPreview, QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        path = new QLineEdit(this);
        path->setReadOnly(true);
        path->setMinimumWidth(220);
        browse = new QToolButton(this);
        browse->setObjectName(QStringLiteral("Browse"));
        browse->setText(QStringLiteral("..."));
        browse->setToolTip(QStringLiteral("Choose a file"));
        clear = new QToolButton(this);
        clear->setObjectName(QStringLiteral("Clear"));
        clear->setText(kNoneText);
        clear->setToolTip(QStringLiteral("No file"));
        layout->addWidget(path, 0, 0);
        layout->addWidget(browse, 0, 1);
        layout->addWidget(clear, 0, 2);
        if (withPreview) {
            preview = new QLabel(this);
            preview->setObjectName(QStringLiteral("Preview"));
            preview->setFixedSize(kPreviewSize, kPreviewSize);
            preview->setFrameShape(QFrame::StyledPanel);
            preview->setAlignment(Qt::AlignCenter);
            layout->addWidget(preview, 0, 3, Qt::AlignLeft);
        }
    }

    // Shows the path and, for pictures, a preview scaled to fit 64 by 64 with its aspect kept. A
    // 640 by 480 picture reads as 64 by 48.
    void show(const QString &file)
    {
        path->setText(file);
        if (!preview)
            return;
        QImageReader reader(file);
        const QSize size = reader.size();
        // An invalid size means the header could not be read. Nothing is scaled then, and the read
        // below yields a null image.
        if (size.isValid())
            reader.setScaledSize(size.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio));
        // The "no file" text gives an empty image, which clears the preview.
        const QImage image = file == kNoneText ? QImage() : reader.read();
        preview->setPixmap(QPixmap::fromImage(image));
    }

    QLineEdit *path = nullptr;
    QToolButton *browse = nullptr;
    QToolButton *clear = nullptr;
    QLabel *preview = nullptr;
};

// A choice shown as option buttons, the entry's index as the button's id.
class RadioGroupField : public QGroupBox {
public:
    RadioGroupField(const QString &caption, const QStringList &entries, QWidget *parent)
        : QGroupBox(caption, parent)
        , buttons(new QButtonGroup(this))
    {
        auto *grid = new QGridLayout(this);
        for (int i = 0; i < entries.size(); ++i) {
            auto *radio = new QRadioButton(entries[i], this);
            buttons->addButton(radio, i);
            grid->addWidget(radio, i % kRadiosPerColumn, i / kRadiosPerColumn);
        }
    }

    // An index without a button leaves none checked.
    void choose(int index)
    {
        if (QAbstractButton *chosen = buttons->button(index)) {
            chosen->setChecked(true);
            return;
        }
        buttons->setExclusive(false);
        for (QAbstractButton *button : buttons->buttons())
            button->setChecked(false);
        buttons->setExclusive(true);
    }

    QButtonGroup *buttons;
};

// A line set: Top, Left, Right, Bottom and a fifth box, bit n for box n; two a row, so that a
// page's groups fit the window's width.
class SidesField : public QWidget {
public:
    SidesField(const char *fifthSide, QWidget *parent)
        : QWidget(parent)
    {
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        // Boxes go two a row: Top and Left in row 0, Right and Bottom in row 1, the fifth box
        // alone in row 2.
        for (int bit = 0; bit < 5; ++bit) {
            auto *check = new QCheckBox(QString::fromUtf8(bit < 4 ? kSideCaptions[bit] : fifthSide), this);
            grid->addWidget(check, bit / 2, bit % 2);
            sides << check;
        }
    }

    int mask() const
    {
        int mask = 0;
        for (int bit = 0; bit < sides.size(); ++bit)
            mask |= sides[bit]->isChecked() ? 1 << bit : 0;
        return mask;
    }
    void setMask(int mask)
    {
        for (int bit = 0; bit < sides.size(); ++bit)
            sides[bit]->setChecked((mask & (1 << bit)) != 0);
    }

    QList<QCheckBox *> sides;
};

QStringList entriesOf(const StyleKeyInfo &info, const QString &dataFolder)
{
    QStringList entries;
    // Navigation sets come from the data folder, not from a fixed list. Three sets give "Default
    // Set", "Set 1", "Set 2".
    if (info.listKind == ListKind::NavigationSets) {
        const int sets = NavigationSetCount(dataFolder);
        for (int set = 0; set < sets; ++set)
            entries << (set == 0 ? QStringLiteral("Default Set") : QStringLiteral("Set ") + QString::number(set));
        return entries;
    }
    for (const char *entry : info.entries)
        entries << QString::fromUtf8(entry);
    return entries;
}

bool isScrollbarColour(StyleKey key)
{
    const Section section = key.info().section;
    return section == Section::Scrollbar1 || section == Section::Scrollbar2;
}

bool isPathChosen(const QString &path)
{
    return !path.isEmpty() && path != kNoneText;
}

// Controls that only make sense while another value says so.
enum class Condition { PathChosen, FlagOn, EffectTakesAmount };
struct Dependency {
    StyleKey dependent;
    StyleKey source;
    Condition condition;
};
constexpr Dependency kDependencies[] = {
    {keys::indexUseBackgroundImage, keys::indexBackgroundImage, Condition::PathChosen},
    {keys::cellUseBackgroundImage, keys::cellBackgroundImage, Condition::PathChosen},
    {keys::photoUseBackgroundImage, keys::photoBackgroundImage, Condition::PathChosen},
    {keys::exifInsteadOfLongDescription, keys::addLongDescriptions, Condition::FlagOn},
    {keys::thumbnailEffectAmount, keys::thumbnailEffect, Condition::EffectTakesAmount},
    {keys::navigationButtonSet, keys::navigationButtons, Condition::FlagOn},
};

// Whether a dependent control should be enabled under the current style.
bool holds(const StyleSettings &style, const Dependency &dependency)
{
    switch (dependency.condition) {
    case Condition::PathChosen: return isPathChosen(style.text(dependency.source));
    case Condition::FlagOn: return style.flag(dependency.source);
    case Condition::EffectTakesAmount: {
        // The effects whose names end in '*' use the amount.
        const auto &entries = dependency.source.info().entries;
        const int effect = style.integer(dependency.source);
        // The test is for a '*' anywhere in the chosen entry's text. A negative or out-of-range
        // index gives false, which disables the amount control.
        return effect >= 0 && std::size_t(effect) < entries.size() && std::strchr(entries[std::size_t(effect)], '*');
    }
    }
    // A condition outside the switch leaves the control enabled.
    return true;
}

}

// m_controlOfRow has one slot per style key; keys that have no control stay null.
SettingsPages::SettingsPages(ProgramSession &session, ProjectLifecycle &lifecycle, QWidget *parent, const ServedActions &commands)
    : QWidget(parent)
    , m_session(session)
    , m_lifecycle(lifecycle)
    , m_scrollbars(session.folders(), session.prompts())
    , m_controlOfRow(std::size_t(kStyleKeyCount), nullptr)
{
    // Changes made by the scrollbar editor's own commands come back through this callback.
    m_scrollbars.styleChanged = [this] { scrollbarsChanged(); };
    // Work that may replace the whole style, such as choosing a theme, is followed by a full
    // refill and pagesCreated.
    m_pageWork = [this](const std::function<void()> &work) {
        work();
        refreshFromProject();
        emit pagesCreated();
    };
    // The theme list is loaded only when it is still empty, so an existing list is kept.
    if (m_lifecycle.themes().names().isEmpty())
        m_lifecycle.themes().getAllThemeFiles();
    // The actions must exist before buildThemeGroup, which looks them up through command() to make
    // its menu and buttons.
    addActions(commands);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("PageControlex"));
    layout->addWidget(m_stack);

    // Each page: its number (a click goes on to the next page) above its columns of group boxes,
    // which go on below where the window's width ends.
    QList<FlowLayout *> groupRows;
    QList<QWidget *> contents;
    QList<QMap<QString, QFormLayout *>> groups(kSettingsPageCount);
    for (int index = 0; index < kSettingsPageCount; ++index) {
        auto *scroll = new QScrollArea(m_stack);
        scroll->setObjectName(QStringLiteral("TabSheet") + QString::number(index));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget(scroll);
        auto *column = new QVBoxLayout(content);
        auto *number = new QLabel(QString::number(index + 1), content);
        number->setObjectName(QStringLiteral("PageNumber") + QString::number(index + 1));
        number->setToolTip(QStringLiteral("Click for next page"));
        number->setCursor(Qt::PointingHandCursor);
        // The event filter turns a click on the number into a move to the next page.
        number->installEventFilter(this);
        m_pageNumbers << number;
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        column->addWidget(number);
        auto *row = new FlowLayout;
        column->addLayout(row);
        column->addStretch(1);
        groupRows << row;
        contents << content;
        scroll->setWidget(content);
        m_stack->addWidget(scroll);
    }

    QMap<QString, QGroupBox *> scrollbarSets;
    QList<QList<QWidget *>> pageGroups(kSettingsPageCount);
    // Rows off every page or without a control are skipped.
    for (const PageRowInfo &row : kPageRows) {
        if (row.page == kNoPage || row.kind == ControlKind::None)
            continue;
        QWidget *content = contents[row.page];
        const QString title = QString::fromUtf8(row.group);
        // Taken by reference, so the first row of a group finds it null and creates the box and
        // form in place. Later rows of that group reuse them.
        QFormLayout *&form = groups[row.page][title];
        if (!form) {
            QGroupBox *box = PageGroupBox(title, content);
            form = new QFormLayout(box);
            form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
            form->setLabelAlignment(Qt::AlignLeft);
            // Scrollbar colour groups are kept aside for the scrollbar editor's tabs. Every other
            // group joins its page in the order its first row appears.
            if (isScrollbarColour(row.key))
                scrollbarSets.insert(title, box);
            else
                pageGroups[row.page] << box;
        }
        QWidget *control = buildControl(row, form->parentWidget());
        // Check boxes and option groups carry their own caption, so they get a row without a
        // label.
        if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioGroup)
            form->addRow(control);
        else
            form->addRow(QString::fromUtf8(row.caption), control);
        // A navigation-set chooser is followed by a row of button pictures, filled by
        // updateNavigationPreview.
        if (row.key.info().listKind == ListKind::NavigationSets) {
            m_navigationPreview = new QWidget(form->parentWidget());
            m_navigationPreview->setObjectName(QStringLiteral("NavigationSetPreview"));
            new QHBoxLayout(m_navigationPreview);
            m_navigationPreview->layout()->setContentsMargins(0, 0, 0, 0);
            form->addRow(QString(), m_navigationPreview);
        }
        // row refers into kPageRows, as do the row references the control lambdas capture. The
        // bound pair and those lambdas rely on that table.
        m_bound.push_back({&row, control});
        m_controlOfRow[std::size_t(row.key.index)] = control;
    }

    // The photo-image group's form is used directly, so kPageRows must place that group on page
    // index 11.
    QFormLayout *photoImage = groups[11].value(QString::fromUtf8(page_rows::kPhotoImage));
    photoImage->addRow(buildExifBackgroundSwitch(photoImage->parentWidget()));
    pageGroups[8] << buildExtraCode();
    pageGroups[12] << buildScrollbarEditor(scrollbarSets.value(QString::fromUtf8(page_rows::kTPages)),
                                           scrollbarSets.value(QString::fromUtf8(page_rows::kPPages)));
    pageGroups[13] << buildThemeGroup() << buildColourGenerator();
    // Groups are packed into columns of up to kColumnHeight pixels by size hint. Heights 200, 150,
    // 100 give one column of 200 + 150 = 350, then a new column for the 100, since 450 > 380. A
    // group taller than the limit gets a column of its own.
    for (int index = 0; index < kSettingsPageCount; ++index) {
        QVBoxLayout *column = nullptr;
        int height = 0;
        for (QWidget *group : pageGroups[index]) {
            const int groupHeight = group->sizeHint().height();
            if (!column || height + groupHeight > kColumnHeight) {
                column = new QVBoxLayout;
                column->setAlignment(Qt::AlignTop);
                groupRows[index]->addLayout(column);
                height = 0;
            }
            column->addWidget(group);
            height += groupHeight;
        }
    }
    // Comes last because it needs the extra code editor, the EXIF switch and the scrollbar panel
    // built above.
    refreshFromProject();
}

// Makes the widget for one row's kind and connects its user signals to setNumber or setText. The
// object name comes from the row. A row of kind None gets no widget.
QWidget *SettingsPages::buildControl(const PageRowInfo &row, QWidget *parent)
{
    const StyleKeyInfo &info = row.key.info();
    QWidget *control = nullptr;
    switch (row.kind) {
    case ControlKind::SpinBox: {
        auto *spin = new QSpinBox(parent);
        // The range comes from the style key's limits, so the spin box cannot take a value the key
        // does not allow.
        spin->setRange(info.minimum, info.maximum);
        spin->setSingleStep(row.step);
        connect(spin, &QSpinBox::valueChanged, this, [this, &row](int value) { setNumber(row, value); });
        control = spin;
        break;
    }
    case ControlKind::CheckBox: {
        auto *check = new QCheckBox(QString::fromUtf8(row.caption), parent);
        connect(check, &QCheckBox::toggled, this, [this, &row](bool on) { setNumber(row, on ? 1 : 0); });
        control = check;
        break;
    }
    case ControlKind::RadioGroup: {
        auto *box = new RadioGroupField(QString::fromUtf8(row.caption), entriesOf(info, m_session.folders().dataFolder), parent);
        // idToggled fires for the button going off as well as the one going on. Only the one going
        // on stores its id.
        connect(box->buttons, &QButtonGroup::idToggled, this, [this, &row](int id, bool on) {
            if (on)
                setNumber(row, id);
        });
        control = box;
        break;
    }
    case ControlKind::DropDown: {
        auto *combo = new QComboBox(parent);
        combo->addItems(entriesOf(info, m_session.folders().dataFolder));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, &row](int index) { setNumber(row, index); });
        control = combo;
        break;
    }
    case ControlKind::Colour: {
        auto *button = new ColourButton(parent);
        connect(button, &ColourButton::colourChosen, this, [this, &row](const QString &colour) { setText(row, colour); });
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button](QPoint at) { showColourMenu(button, button->mapToGlobal(at)); });
        control = button;
        break;
    }
    case ControlKind::Font: {
        auto *fonts = new QFontComboBox(parent);
        connect(fonts, &QFontComboBox::currentFontChanged, this,
                [this, &row](const QFont &font) { setText(row, font.family()); });
        control = fonts;
        break;
    }
    case ControlKind::Picture:
    case ControlKind::HtmlFile: {
        auto *field = new PathField(row.kind == ControlKind::Picture, parent);
        connect(field->browse, &QToolButton::clicked, this, [this, &row] { choosePath(row); });
        connect(field->clear, &QToolButton::clicked, this, [this, &row] { clearPath(row); });
        control = field;
        break;
    }
    case ControlKind::Text: {
        auto *edit = new QLineEdit(parent);
        edit->setMinimumWidth(180);
        connect(edit, &QLineEdit::textEdited, this, [this, &row](const QString &text) { setText(row, text); });
        control = edit;
        break;
    }
    case ControlKind::Sides: {
        auto *sides = new SidesField(row.fifthSide, parent);
        for (QCheckBox *side : std::as_const(sides->sides))
            connect(side, &QCheckBox::toggled, this, [this, &row, sides] { setNumber(row, sides->mask()); });
        control = sides;
        break;
    }
    case ControlKind::None: return nullptr;
    }
    control->setObjectName(QString::fromLatin1(row.controlName()));
    return control;
}

// Puts the style's value into one control. The casts rely on the widget having been built by
// buildControl for the same row kind.
void SettingsPages::fill(const Bound &bound)
{
    const StyleSettings &style = m_session.project().style;
    const StyleKey key = bound.row->key;
    QWidget *widget = bound.widget;
    switch (bound.row->kind) {
    case ControlKind::SpinBox: static_cast<QSpinBox *>(widget)->setValue(style.integer(key)); break;
    case ControlKind::CheckBox: static_cast<QCheckBox *>(widget)->setChecked(style.flag(key)); break;
    case ControlKind::RadioGroup: static_cast<RadioGroupField *>(widget)->choose(style.integer(key)); break;
    case ControlKind::DropDown: {
        auto *combo = static_cast<QComboBox *>(widget);
        const int index = style.integer(key);
        // An index the list does not have selects nothing. With five entries, a stored 7 becomes
        // -1.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        break;
    }
    case ControlKind::Colour: static_cast<ColourButton *>(widget)->setColour(style.text(key)); break;
    case ControlKind::Font: {
        // A family that is not installed is shown as written rather than replaced by another.
        auto *fonts = static_cast<QFontComboBox *>(widget);
        // MatchFixedString compares without regard to case.
        const int index = fonts->findText(style.text(key), Qt::MatchFixedString);
        if (index >= 0)
            fonts->setCurrentIndex(index);
        else
            fonts->setEditText(style.text(key));
        break;
    }
    case ControlKind::Picture:
    case ControlKind::HtmlFile: static_cast<PathField *>(widget)->show(style.text(key)); break;
    case ControlKind::Text: {
        auto *edit = static_cast<QLineEdit *>(widget);
        // Skipping an equal text leaves the cursor and undo history untouched, which
        // QLineEdit::setText would reset.
        if (edit->text() != style.text(key))
            edit->setText(style.text(key));
        break;
    }
    case ControlKind::Sides: static_cast<SidesField *>(widget)->setMask(style.integer(key)); break;
    case ControlKind::None: break;
    }
}

void SettingsPages::refreshFromProject()
{
    // While m_filling is set, setNumber, setText and the other handlers ignore the signals that
    // refilling fires. It is cleared before updateDependentViews, which only reads the style.
    m_filling = true;
    for (const Bound &bound : m_bound)
        fill(bound);
    m_extraCode->setPlainText(m_session.project().extraLines.join(u'\n'));
    m_exifBackground->setChecked(m_session.settings().exifBackground);
    refreshThemeList();
    m_scrollbarPanel->refresh();
    m_filling = false;
    updateDependentViews();
}

void SettingsPages::setNumber(const PageRowInfo &row, int value)
{
    if (m_filling)
        return;
    // Returns while filling, so refreshing controls never counts as an edit.
    m_session.project().style.setInteger(row.key, value);
    edited(row);
}

void SettingsPages::setText(const PageRowInfo &row, const QString &text)
{
    if (m_filling)
        return;
    // Text values go through applyStored with the lifecycle's rules, not a plain setText.
    m_session.project().style.applyStored(row.key, text, m_lifecycle.rules());
    edited(row);
}

// Shared follow-up to every user edit. It may rebuild the album, tells the lifecycle, keeps the
// scrollbar preview and dependent controls in step, and emits valueChanged plus ownPageViewChanged
// when noteEdit reports it.
void SettingsPages::edited(const PageRowInfo &row)
{
    // Switching to or from a framed album rewrites the album at once and saves it.
    if (row.key == keys::framedAlbum && m_session.project().state.isOpen() && !m_session.project().loading &&
        !m_session.project().images.empty()) {
        m_lifecycle.createAllPages();
        m_lifecycle.save();
        emit pagesCreated();
    }
    // noteEdit's result says whether the edit changes the page view; it is emitted only after the
    // other updates.
    const bool ownPageView = m_lifecycle.noteEdit(row.key);
    // The preview shows the scrollbar colour rows, so an edit to one of them repaints it.
    if (isScrollbarColour(row.key))
        m_scrollbarPanel->refresh();
    updateDependentViews();
    emit valueChanged(row.key.index);
    if (ownPageView)
        emit ownPageViewChanged();
}

// Asks for a file, starting in the folder of the current path or, when none is chosen, in the
// album folder setting. A cancelled dialog changes nothing.
void SettingsPages::choosePath(const PageRowInfo &row)
{
    const bool picture = row.kind == ControlKind::Picture;
    FileRequest request;
    request.title = picture ? QStringLiteral("Select Background Image") : QStringLiteral("Select HTML file");
    request.filters = picture ? kPictureFilters : kHtmlFilters;
    request.defaultSuffix = picture ? QString() : QStringLiteral("html");
    const QString current = m_session.project().style.text(row.key);
    request.folder = isPathChosen(current) ? FolderOf(current) : m_session.project().style.text(keys::albumFolder);
    // The first chosen file, or an empty text when nothing was chosen.
    const QString file = ChooseFiles(m_session.prompts(), m_session.folders().settingsFile, request, {}).files.value(0);
    if (file.isEmpty())
        return;
    // The image is copied into the album: only a picture Kelmo can read may go there.
    if (picture && !PictureFileSize(file)) {
        m_session.prompts().warn(QStringLiteral("This file is not a picture Kelmo can read:\n") + file);
        return;
    }
    m_session.project().style.setText(row.key, file);
    // The path field is read-only and has no value signal, so it is refilled here by hand before
    // the edit is reported.
    fill({&row, control(row.key)});
    edited(row);
}

void SettingsPages::clearPath(const PageRowInfo &row)
{
    // Stores the "no file" text rather than an empty one; isPathChosen treats both as no file.
    m_session.project().style.setText(row.key, kNoneText);
    fill({&row, control(row.key)});
    edited(row);
}

void SettingsPages::updateDependentViews()
{
    const StyleSettings &style = m_session.project().style;
    for (const Dependency &dependency : kDependencies) {
        // A dependent key with no control on any page is skipped.
        if (QWidget *widget = control(dependency.dependent))
            widget->setEnabled(holds(style, dependency));
    }
    // It shapes the EXIF box only under a background image.
    m_exifBackground->setEnabled(style.flag(keys::photoUseBackgroundImage));
    updateNavigationPreview();
}

// Rebuilds the picture row for the chosen navigation set, deleting the old labels first so
// repeated refreshes do not pile them up. A negative set leaves the row empty.
void SettingsPages::updateNavigationPreview()
{
    if (!m_navigationPreview)
        return;
    const StyleSettings &style = m_session.project().style;
    qDeleteAll(m_navigationImages);
    m_navigationImages.clear();
    const int set = style.integer(keys::navigationButtonSet);
    if (set < 0)
        return;
    for (const QString &name : NavigationButtons::ofSet(set).copyOrder()) {
        auto *image = new QLabel(m_navigationPreview);
        image->setPixmap(QPixmap(m_session.folders().dataFolder + name));
        image->setToolTip(name);
        m_navigationPreview->layout()->addWidget(image);
        m_navigationImages << image;
    }
    // The pictures are greyed unless both navigation and navigation buttons are switched on.
    m_navigationPreview->setEnabled(style.flag(keys::addNavigation) && style.flag(keys::navigationButtons));
}

QWidget *SettingsPages::control(StyleKey key) const
{
    return m_controlOfRow[std::size_t(key.index)];
}

QWidget *SettingsPages::page(int index) const
{
    return m_stack->widget(index);
}

int SettingsPages::currentPage() const
{
    return m_stack->currentIndex();
}

void SettingsPages::showPage(int page)
{
    ProjectState &state = m_session.project().state;
    const bool modified = state.isModified();
    const bool themeChanged = m_lifecycle.themes().themeChanged();
    // The index wraps both ways: kSettingsPageCount goes to page 0 and -1 to the last page.
    m_stack->setCurrentIndex((page % kSettingsPageCount + kSettingsPageCount) % kSettingsPageCount);
    // Whatever the page change sets off, the project's modified flag and the theme-changed flag
    // come out as they were before it.
    state.setModified(modified);
    m_lifecycle.themes().setThemeChanged(themeChanged);
}

bool SettingsPages::eventFilter(QObject *watched, QEvent *event)
{
    // A release on any page number moves one page on, wrapping after the last. The event is
    // consumed there.
    if (event->type() == QEvent::MouseButtonRelease && m_pageNumbers.contains(watched)) {
        showPage(currentPage() + 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Extra code of the first index page: not a registry value, but it goes with "Add to index.html".
QWidget *SettingsPages::buildExtraCode()
{
    QGroupBox *box = PageGroupBox(QStringLiteral("Extra Code"), this);
    auto *layout = new QVBoxLayout(box);
    auto *edit = new QPlainTextEdit(box);
    edit->setObjectName(QStringLiteral("ExtraCode"));
    edit->setMinimumSize(420, 140);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(edit);
    // textChanged also fires for setPlainText during refreshFromProject, which the m_filling check
    // ignores. User edits store one entry per line, split on '\n' as refreshFromProject joins
    // them.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        if (m_filling)
            return;
        m_session.project().extraLines = edit->toPlainText().split(u'\n');
        m_lifecycle.noteEdit(keys::addExtraCode);
        emit projectMarked();
    });
    m_extraCode = edit;
    return box;
}

// "With EXIF Background" is no registry value: the program's run holds it, and it marks the project
// as an edit of the photo pages' background image does.
QCheckBox *SettingsPages::buildExifBackgroundSwitch(QWidget *parent)
{
    auto *check = new QCheckBox(QStringLiteral("With EXIF Background"), parent);
    check->setObjectName(QStringLiteral("WithEXIFBackground"));
    // The value is kept in the program's settings, not the style. The project is still marked, and
    // noteEdit is called with the photo background key.
    connect(check, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_session.settings().exifBackground = on;
        if (m_lifecycle.noteEdit(keys::photoUseBackgroundImage))
            emit ownPageViewChanged();
        emit projectMarked();
    });
    m_exifBackground = check;
    return check;
}

QWidget *SettingsPages::buildScrollbarEditor(QGroupBox *thumbnailSet, QGroupBox *photoSet)
{
    m_scrollbarPanel = new ScrollbarEditorPanel(m_scrollbars, m_session.project().style, thumbnailSet, photoSet, this);
    connect(m_scrollbarPanel, &ScrollbarEditorPanel::colourMenuRequested, this, &SettingsPages::showColourMenu);
    // A click on a part of the drawn scrollbar moves focus to that colour's chooser, if it has
    // one.
    connect(m_scrollbarPanel, &ScrollbarEditorPanel::partClicked, this, [this](StyleKey key) {
        if (QWidget *chooser = control(key))
            chooser->setFocus();
    });
    connect(m_scrollbarPanel, &ScrollbarEditorPanel::saveThemeRequested, this,
            [this] { afterThemeCommand(m_lifecycle.themes().saveThemeFile(m_session.project().style)); });
    return m_scrollbarPanel;
}

// Any scrollbar-editor command that changes the style counts as a theme change and a project
// change, and refills the pages.
void SettingsPages::scrollbarsChanged()
{
    m_lifecycle.themes().setThemeChanged(true);
    m_lifecycle.markModified();
    refreshFromProject();
    emit projectMarked();
}

QWidget *SettingsPages::buildThemeGroup()
{
    QGroupBox *box = PageGroupBox(QStringLiteral("Themes"), this);
    auto *layout = new QVBoxLayout(box);
    m_themeChooser = new QComboBox(box);
    m_themeChooser->setObjectName(QStringLiteral("ThemeBox"));
    m_themeChooser->setEditable(true);
    // Typed text is not added as an item. It goes to the theme library as chooser text, which Save
    // Theme uses.
    m_themeChooser->setInsertPolicy(QComboBox::NoInsert);
    m_themeChooser->setToolTip(QStringLiteral("theme file"));
    m_themeChooser->setMinimumWidth(200);
    m_themeChooser->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (MainAction name : {MainAction::RenameThemeFile, MainAction::DeleteThemeFile})
        m_themeChooser->addAction(command(name));
    connect(m_themeChooser, &QComboBox::activated, this, [this](int index) {
        const QString name = m_themeChooser->itemText(index);
        // Choosing a theme replaces style values, so it runs through m_pageWork for the refill and
        // pagesCreated.
        m_pageWork([this, name] { m_lifecycle.chooseTheme(name); });
    });
    connect(m_themeChooser, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_filling)
            m_lifecycle.themes().setChooserText(text);
    });
    layout->addWidget(m_themeChooser);
    for (MainAction name : {MainAction::SaveTheme, MainAction::SaveThemeAs, MainAction::LoadTheme, MainAction::RenameThemeFile,
                            MainAction::DeleteThemeFile, MainAction::GetAllThemes}) {
        QAction *action = command(name);
        auto *button = PageCommandButton(action->text(), box);
        // The button's name is "Btn" followed by the action's object name without its first six
        // characters.
        button->setObjectName(QStringLiteral("Btn") + action->objectName().mid(6));
        // The button just triggers the shared action, so it and the window's menu run the same
        // code.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        layout->addWidget(button);
    }
    return box;
}

QWidget *SettingsPages::buildColourGenerator()
{
    auto *generator = new ColourGeneratorPanel(m_session.settings(), this);
    connect(generator, &ColourGeneratorPanel::colourMenuRequested, this, &SettingsPages::showColourMenu);
    connect(generator, &ColourGeneratorPanel::createThemeRequested, this, [this](ColourPages pages) {
        m_lifecycle.createTheme(pages, m_scrollbars);
        refreshFromProject();
        emit pagesCreated();
        emit projectMarked();
    });
    return generator;
}

// Connects the theme and colour-menu commands, taking each QAction from the window's served list
// or making one from the window's action rows. Either way the action is kept in m_commands for
// command().
void SettingsPages::addActions(const ServedActions &commands)
{
    ThemeLibrary &themes = m_lifecycle.themes();
    AlbumProject &project = m_session.project();
    // Without the window (the pages shown alone) they make the actions from the window's rows.
    const auto action = [this, &commands](MainAction name, auto &&run) {
        QAction *served = commands[std::size_t(name)];
        if (!served) {
            const MainActionRow &row = MainWindow::actionRows()[std::size_t(name)];
            served = new QAction(QString::fromLatin1(row.caption), this);
            served->setObjectName(QLatin1String(row.objectName));
        }
        connect(served, &QAction::triggered, this, run);
        m_commands[std::size_t(name)] = served;
    };
    // The chooser's text is handed over first, because saveTheme works with the library's chooser
    // text.
    action(MainAction::SaveTheme, [this, &themes, &project] {
        themes.setChooserText(m_themeChooser->currentText());
        afterThemeCommand(themes.saveTheme(project.style));
    });
    action(MainAction::SaveThemeAs, [this, &themes, &project] { afterThemeCommand(themes.saveThemeAs(project.style)); });
    action(MainAction::LoadTheme, [this, &themes, &project] {
        afterThemeCommand(themes.loadTheme(project, m_lifecycle.rules()));
        // The project is marked as modified after a loaded theme is applied.
        m_lifecycle.markModified();
    });
    action(MainAction::RenameThemeFile,
           [this, &themes, &project] { afterThemeCommand(themes.renameTheme(selectedTheme(), project)); });
    action(MainAction::DeleteThemeFile, [this, &themes] { afterThemeCommand(themes.deleteTheme(selectedTheme())); });
    action(MainAction::GetAllThemes, [this, &themes] {
        themes.getAllThemeFiles();
        // A fresh list may differ in every name, so this always does a full refresh.
        afterThemeCommand(true);
    });

    action(MainAction::CopyColour, [this] {
        if (m_colourMenuTarget)
            m_colourMenuTarget->copyColour();
    });
    action(MainAction::PasteColour, [this] {
        // A paste that finds no colour text tells the user instead of changing the colour.
        if (m_colourMenuTarget && !m_colourMenuTarget->pasteColour())
            m_session.prompts().inform(QStringLiteral("There is no color text on the Clipboard"));
    });
    action(MainAction::CustomColour, [this] {
        if (m_colourMenuTarget)
            m_colourMenuTarget->customColour();
    });
}

void SettingsPages::showColourMenu(ColourButton *button, QPoint at)
{
    // The copy, paste and custom actions are shared by every colour button. They act on this
    // target, so it must be set before the menu opens.
    m_colourMenuTarget = button;
    QMenu menu(button);
    menu.setObjectName(QStringLiteral("ColourMenu"));
    menu.addActions({command(MainAction::CopyColour), command(MainAction::PasteColour), command(MainAction::CustomColour)});
    // exec blocks until the menu closes, so the chosen action runs while the target still points
    // at this button.
    menu.exec(at);
}

QString SettingsPages::selectedTheme() const
{
    // Only an exact, case-sensitive match of the typed text counts. Anything else yields an empty
    // name for rename and delete.
    const int index = m_themeChooser->findText(m_themeChooser->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return index >= 0 ? m_themeChooser->itemText(index) : QString();
}

void SettingsPages::afterThemeCommand(bool changed)
{
    // A command that changed the style needs the full refill; otherwise only the list is reloaded.
    if (changed)
        refreshFromProject();
    else
        refreshThemeList();
}

void SettingsPages::refreshThemeList()
{
    // The chooser does not exist until buildThemeGroup has run.
    if (!m_themeChooser)
        return;
    // The previous m_filling value is restored rather than cleared, so a call from inside
    // refreshFromProject keeps that outer refill guarded.
    const bool filling = m_filling;
    m_filling = true;
    // Blocking signals keeps clear(), addItems() and setEditText() from firing editTextChanged or
    // activated into the theme library.
    const QSignalBlocker quiet(m_themeChooser);
    m_themeChooser->clear();
    m_themeChooser->addItems(m_lifecycle.themes().names());
    m_themeChooser->setEditText(m_lifecycle.themes().chooserText());
    m_filling = filling;
}

}
