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
#include "ui/ScrollbarPreview.h"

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
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace kelmo {

namespace {

const QString kNoneText = QString::fromLatin1(kNone);
constexpr int kPreviewSize = 64;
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

    void show(const QString &file)
    {
        path->setText(file);
        if (!preview)
            return;
        QImageReader reader(file);
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio));
        const QImage image = file == kNoneText ? QImage() : reader.read();
        preview->setPixmap(QPixmap::fromImage(image));
    }

    QLineEdit *path = nullptr;
    QToolButton *browse = nullptr;
    QToolButton *clear = nullptr;
    QLabel *preview = nullptr;
};

QStringList entriesOf(const StyleKeyInfo &info, const QString &dataFolder)
{
    QStringList entries;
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

bool holds(const StyleSettings &style, const Dependency &dependency)
{
    switch (dependency.condition) {
    case Condition::PathChosen: return isPathChosen(style.text(dependency.source));
    case Condition::FlagOn: return style.flag(dependency.source);
    case Condition::EffectTakesAmount: {
        // The effects whose names end in '*' use the amount.
        const auto &entries = dependency.source.info().entries;
        const int effect = style.integer(dependency.source);
        return effect >= 0 && std::size_t(effect) < entries.size() && std::strchr(entries[std::size_t(effect)], '*');
    }
    }
    return true;
}

QGroupBox *groupBox(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setAlignment(Qt::AlignLeft);
    return box;
}

QPushButton *commandButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

}

SettingsPages::SettingsPages(ProgramSession &session, ProjectLifecycle &lifecycle, QWidget *parent,
                             const QHash<QString, QAction *> &commands)
    : QWidget(parent)
    , m_session(session)
    , m_lifecycle(lifecycle)
    , m_scrollbars(session.folders(), session.prompts())
    , m_controlOfRow(std::size_t(kStyleKeyCount), nullptr)
{
    m_scrollbars.styleChanged = [this] { scrollbarsChanged(); };
    m_pageWork = [this](const std::function<void()> &work) {
        work();
        refreshFromProject();
        emit pagesCreated();
    };
    if (m_lifecycle.themes().names().isEmpty())
        m_lifecycle.themes().getAllThemeFiles();
    addActions(commands);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("PageControlex"));
    layout->addWidget(m_stack);

    // Each page: its number (a click goes on to the next page) above a row of group boxes.
    QList<QHBoxLayout *> groupRows;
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
        number->installEventFilter(this);
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        column->addWidget(number);
        auto *row = new QHBoxLayout;
        row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addLayout(row);
        column->addStretch(1);
        groupRows << row;
        scroll->setWidget(content);
        m_stack->addWidget(scroll);
    }

    QMap<QString, QGroupBox *> scrollbarSets;
    QList<QList<QWidget *>> pageGroups(kSettingsPageCount);
    for (const PageRowInfo &row : kPageRows) {
        if (row.page == kNoPage)
            continue;
        QWidget *content = static_cast<QScrollArea *>(m_stack->widget(row.page))->widget();
        const QString title = QString::fromUtf8(row.group);
        QFormLayout *&form = groups[row.page][title];
        if (!form) {
            QGroupBox *box = groupBox(title, content);
            form = new QFormLayout(box);
            form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
            form->setLabelAlignment(Qt::AlignLeft);
            if (row.key.info().section == Section::Scrollbar1 || row.key.info().section == Section::Scrollbar2)
                scrollbarSets.insert(title, box);
            else
                pageGroups[row.page] << box;
        }
        QWidget *control = buildControl(row, form->parentWidget());
        if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioGroup)
            form->addRow(control);
        else
            form->addRow(QString::fromUtf8(row.caption), control);
        if (row.key.info().listKind == ListKind::NavigationSets) {
            m_navigationPreview = new QWidget(form->parentWidget());
            m_navigationPreview->setObjectName(QStringLiteral("NavigationSetPreview"));
            new QHBoxLayout(m_navigationPreview);
            m_navigationPreview->layout()->setContentsMargins(0, 0, 0, 0);
            form->addRow(QString(), m_navigationPreview);
        }
        m_bound.push_back({&row, control});
        m_controlOfRow[std::size_t(row.key.index)] = control;
    }

    QFormLayout *photoImage = groups[11].value(QString::fromUtf8(page_rows::kPhotoImage));
    photoImage->addRow(buildExifBackgroundSwitch(photoImage->parentWidget()));
    pageGroups[8] << buildExtraCode();
    pageGroups[12] << buildScrollbarEditor(scrollbarSets.value(QString::fromUtf8(page_rows::kTPages)),
                                           scrollbarSets.value(QString::fromUtf8(page_rows::kPPages)));
    pageGroups[13] << buildThemeGroup() << buildColourGenerator();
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
        groupRows[index]->addStretch(1);
    }
    refreshFromProject();
}

QWidget *SettingsPages::buildControl(const PageRowInfo &row, QWidget *parent)
{
    const StyleKeyInfo &info = row.key.info();
    QWidget *control = nullptr;
    switch (row.kind) {
    case ControlKind::SpinBox: {
        auto *spin = new QSpinBox(parent);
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
        auto *box = new QGroupBox(QString::fromUtf8(row.caption), parent);
        auto *grid = new QGridLayout(box);
        auto *buttons = new QButtonGroup(box);
        const QStringList entries = entriesOf(info, m_session.folders().dataFolder);
        for (int i = 0; i < entries.size(); ++i) {
            auto *radio = new QRadioButton(entries[i], box);
            buttons->addButton(radio, i);
            grid->addWidget(radio, i % kRadiosPerColumn, i / kRadiosPerColumn);
        }
        connect(buttons, &QButtonGroup::idToggled, this, [this, &row](int id, bool on) {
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
        auto *sides = new QWidget(parent);
        auto *grid = new QGridLayout(sides);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int bit = 0; bit < 5; ++bit) {
            const QString caption = QString::fromUtf8(bit < 4 ? kSideCaptions[bit] : row.fifthSide);
            auto *check = new QCheckBox(caption, sides);
            check->setProperty("sideBit", 1 << bit);
            grid->addWidget(check, bit / 3, bit % 3);
            connect(check, &QCheckBox::toggled, this, [this, &row, sides] {
                int mask = 0;
                for (const QCheckBox *side : sides->findChildren<QCheckBox *>())
                    mask |= side->isChecked() ? side->property("sideBit").toInt() : 0;
                setNumber(row, mask);
            });
        }
        control = sides;
        break;
    }
    case ControlKind::None: break;
    }
    control->setObjectName(QString::fromLatin1(row.controlName()));
    return control;
}

void SettingsPages::fill(const Bound &bound)
{
    const StyleSettings &style = m_session.project().style;
    const StyleKey key = bound.row->key;
    QWidget *widget = bound.widget;
    switch (bound.row->kind) {
    case ControlKind::SpinBox: static_cast<QSpinBox *>(widget)->setValue(style.integer(key)); break;
    case ControlKind::CheckBox: static_cast<QCheckBox *>(widget)->setChecked(style.flag(key)); break;
    case ControlKind::RadioGroup: {
        auto *buttons = widget->findChild<QButtonGroup *>();
        if (QAbstractButton *chosen = buttons->button(style.integer(key))) {
            chosen->setChecked(true);
        } else {
            buttons->setExclusive(false);
            for (QAbstractButton *button : buttons->buttons())
                button->setChecked(false);
            buttons->setExclusive(true);
        }
        break;
    }
    case ControlKind::DropDown: {
        auto *combo = static_cast<QComboBox *>(widget);
        const int index = style.integer(key);
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        break;
    }
    case ControlKind::Colour: static_cast<ColourButton *>(widget)->setColour(style.text(key)); break;
    case ControlKind::Font: {
        // A family that is not installed is shown as written rather than replaced by another.
        auto *fonts = static_cast<QFontComboBox *>(widget);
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
        if (edit->text() != style.text(key))
            edit->setText(style.text(key));
        break;
    }
    case ControlKind::Sides:
        for (QCheckBox *side : widget->findChildren<QCheckBox *>())
            side->setChecked(style.integer(key) & side->property("sideBit").toInt());
        break;
    case ControlKind::None: break;
    }
}

void SettingsPages::refreshFromProject()
{
    m_filling = true;
    for (const Bound &bound : m_bound)
        fill(bound);
    if (m_extraCode)
        static_cast<QPlainTextEdit *>(m_extraCode)->setPlainText(m_session.project().extraLines.join(u'\n'));
    m_exifBackground->setChecked(m_session.settings().exifBackground);
    refreshThemeList();
    refreshScrollbarPreview();
    m_filling = false;
    updateDependentViews();
}

void SettingsPages::setNumber(const PageRowInfo &row, int value)
{
    if (m_filling)
        return;
    m_session.project().style.setInteger(row.key, value);
    edited(row);
}

void SettingsPages::setText(const PageRowInfo &row, const QString &text)
{
    if (m_filling)
        return;
    m_session.project().style.applyStored(row.key, text, m_lifecycle.rules());
    edited(row);
}

void SettingsPages::edited(const PageRowInfo &row)
{
    // Switching to or from a framed album rewrites the album at once and saves it.
    if (row.key == keys::framedAlbum && m_session.project().state.isOpen() && !m_session.project().loading &&
        !m_session.project().images.empty()) {
        m_lifecycle.createAllPages();
        m_lifecycle.save();
        emit pagesCreated();
    }
    const bool ownPageView = m_lifecycle.noteEdit(row.key);
    const Section section = row.key.info().section;
    if (section == Section::Scrollbar1 || section == Section::Scrollbar2)
        refreshScrollbarPreview();
    updateDependentViews();
    emit valueChanged(row.key.index);
    if (ownPageView)
        emit ownPageViewChanged();
}

void SettingsPages::choosePath(const PageRowInfo &row)
{
    const bool picture = row.kind == ControlKind::Picture;
    FileRequest request;
    request.title = picture ? QStringLiteral("Select Background Image") : QStringLiteral("Select HTML file");
    request.filters = picture ? kPictureFilters : kHtmlFilters;
    request.defaultSuffix = picture ? QString() : QStringLiteral("html");
    const QString current = m_session.project().style.text(row.key);
    request.folder = isPathChosen(current) ? FolderOf(current) : m_session.project().style.text(keys::albumFolder);
    const QString file = ChooseFiles(m_session.prompts(), m_session.folders().settingsFile, request, {}).files.value(0);
    if (file.isEmpty())
        return;
    // The image is copied into the album: only a picture Kelmo can read may go there.
    if (picture && !PictureFileSize(file)) {
        m_session.prompts().warn(QStringLiteral("This file is not a picture Kelmo can read:\r\n") + file);
        return;
    }
    m_session.project().style.setText(row.key, file);
    fill({&row, control(row.key)});
    edited(row);
}

void SettingsPages::clearPath(const PageRowInfo &row)
{
    m_session.project().style.setText(row.key, kNoneText);
    fill({&row, control(row.key)});
    edited(row);
}

void SettingsPages::updateDependentViews()
{
    const StyleSettings &style = m_session.project().style;
    for (const Dependency &dependency : kDependencies) {
        if (QWidget *widget = control(dependency.dependent))
            widget->setEnabled(holds(style, dependency));
    }
    // It shapes the EXIF box only under a background image.
    m_exifBackground->setEnabled(style.flag(keys::photoUseBackgroundImage));
    updateNavigationPreview();
}

void SettingsPages::updateNavigationPreview()
{
    if (!m_navigationPreview)
        return;
    const StyleSettings &style = m_session.project().style;
    qDeleteAll(m_navigationPreview->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    const int set = style.integer(keys::navigationButtonSet);
    if (set < 0)
        return;
    for (const QString &name : NavigationButtons::ofSet(set).copyOrder()) {
        auto *image = new QLabel(m_navigationPreview);
        image->setPixmap(QPixmap(m_session.folders().dataFolder + name));
        image->setToolTip(name);
        m_navigationPreview->layout()->addWidget(image);
    }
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
    m_stack->setCurrentIndex((page % kSettingsPageCount + kSettingsPageCount) % kSettingsPageCount);
    state.setModified(modified);
    m_lifecycle.themes().setThemeChanged(themeChanged);
}

bool SettingsPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName().startsWith(QLatin1String("PageNumber"))) {
        showPage(currentPage() + 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Extra code of the first index page: not a registry value, but it goes with "Add to index.html".
QWidget *SettingsPages::buildExtraCode()
{
    QGroupBox *box = groupBox(QStringLiteral("Extra Code"), this);
    auto *layout = new QVBoxLayout(box);
    auto *edit = new QPlainTextEdit(box);
    edit->setObjectName(QStringLiteral("ExtraCode"));
    edit->setMinimumSize(420, 140);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(edit);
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

QWidget *SettingsPages::buildScrollbarEditor(QWidget *tPages, QWidget *pPages)
{
    QGroupBox *box = groupBox(QStringLiteral("Scrollbar Color Scheme"), this);
    auto *layout = new QGridLayout(box);
    m_scrollbarTabs = new QTabWidget(box);
    m_scrollbarTabs->setObjectName(QStringLiteral("ScrollbarSets"));
    for (QWidget *set : {tPages, pPages}) {
        auto *groupBoxOfSet = static_cast<QGroupBox *>(set);
        const QString title = groupBoxOfSet->title();
        groupBoxOfSet->setTitle(QString());
        groupBoxOfSet->setFlat(true);
        m_scrollbarTabs->addTab(set, title);
    }
    m_scrollbarPreview = new ScrollbarPreview(box);
    m_scrollbarPreview->setObjectName(QStringLiteral("ScrollbarPreview"));
    layout->addWidget(m_scrollbarTabs, 0, 0, 3, 1);
    layout->addWidget(m_scrollbarPreview, 0, 1, 3, 1);

    auto *commands = new QVBoxLayout;
    auto *schemeName = new QLineEdit(box);
    schemeName->setObjectName(QStringLiteral("SchemeName"));
    schemeName->setPlaceholderText(QStringLiteral("scheme name"));
    connect(schemeName, &QLineEdit::textEdited, this, [this](const QString &text) { m_scrollbars.schemeName = text; });
    auto *open = commandButton(QStringLiteral("Open ..."), box);
    open->setObjectName(QStringLiteral("OpenScheme"));
    auto *save = commandButton(QStringLiteral("Save ..."), box);
    save->setObjectName(QStringLiteral("SaveScheme"));
    auto *base = new ColourButton(box);
    base->setObjectName(QStringLiteral("ScrollbarBaseColor"));
    base->setColour(m_scrollbars.baseColour);
    connect(base, &ColourButton::colourChosen, this, [this](const QString &colour) { m_scrollbars.baseColour = colour; });
    connect(base, &QWidget::customContextMenuRequested, this,
            [this, base](QPoint at) { showColourMenu(base, base->mapToGlobal(at)); });
    commands->addWidget(schemeName);
    auto *files = new QHBoxLayout;
    files->addWidget(open);
    files->addWidget(save);
    files->addWidget(new QLabel(QStringLiteral("Base Color"), box));
    files->addWidget(base);
    commands->addLayout(files);

    using Command = void (ScrollbarEditor::*)(StyleSettings &);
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
        auto *button = commandButton(QString::fromLatin1(caption), box);
        connect(button, &QPushButton::clicked, this, [this, command] { (m_scrollbars.*command)(m_session.project().style); });
        editing->addWidget(button, place / 2, place % 2);
        ++place;
    }
    commands->addLayout(editing);
    // "Save Theme" of the colours page: any file, named into the chooser.
    auto *saveTheme = commandButton(QStringLiteral("Save Theme"), box);
    saveTheme->setObjectName(QStringLiteral("SaveThemeColors"));
    connect(saveTheme, &QPushButton::clicked, this,
            [this] { afterThemeCommand(m_lifecycle.themes().saveThemeFile(m_session.project().style)); });
    commands->addWidget(saveTheme);
    commands->addStretch(1);
    layout->addLayout(commands, 0, 2, 3, 1);

    connect(open, &QPushButton::clicked, this, [this, schemeName] {
        m_scrollbars.openScheme(m_session.project().style);
        schemeName->setText(m_scrollbars.schemeName);
    });
    connect(save, &QPushButton::clicked, this, [this, schemeName] {
        m_scrollbars.saveScheme(m_session.project().style);
        schemeName->setText(m_scrollbars.schemeName);
    });
    const auto showHints = [this, open, save] {
        open->setToolTip(m_scrollbars.openHint());
        save->setToolTip(m_scrollbars.saveHint());
    };
    showHints();
    connect(m_scrollbarTabs, &QTabWidget::currentChanged, this, [this, showHints](int index) {
        m_scrollbars.showPage(index);
        showHints();
        refreshScrollbarPreview();
    });
    connect(m_scrollbarPreview, &ScrollbarPreview::partClicked, this, [this](BarPart part) {
        if (QWidget *button = control(ScrollbarKey(m_scrollbars.activeSet(), part)))
            button->setFocus();
    });
    return box;
}

void SettingsPages::refreshScrollbarPreview()
{
    if (!m_scrollbarPreview)
        return;
    if (m_scrollbarTabs->currentIndex() != m_scrollbars.page()) {
        const QSignalBlocker quiet(m_scrollbarTabs);
        m_scrollbarTabs->setCurrentIndex(m_scrollbars.page());
    }
    QStringList colours;
    for (const ScrollbarPart &part : kScrollbarParts)
        colours << m_session.project().style.text(ScrollbarKey(m_scrollbars.activeSet(), part));
    m_scrollbarPreview->setColours(colours);
}

void SettingsPages::scrollbarsChanged()
{
    m_lifecycle.themes().setThemeChanged(true);
    m_lifecycle.markModified();
    refreshFromProject();
    emit projectMarked();
}

QWidget *SettingsPages::buildThemeGroup()
{
    QGroupBox *box = groupBox(QStringLiteral("Themes"), this);
    auto *layout = new QVBoxLayout(box);
    m_themeChooser = new QComboBox(box);
    m_themeChooser->setObjectName(QStringLiteral("ThemeBox"));
    m_themeChooser->setEditable(true);
    m_themeChooser->setInsertPolicy(QComboBox::NoInsert);
    m_themeChooser->setToolTip(QStringLiteral("theme file"));
    m_themeChooser->setMinimumWidth(200);
    m_themeChooser->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char *name : {"ActionRenameThemeFile", "ActionDeleteThemeFile"})
        m_themeChooser->addAction(command(name));
    connect(m_themeChooser, &QComboBox::activated, this, [this](int index) {
        const QString name = m_themeChooser->itemText(index);
        m_pageWork([this, name] { m_lifecycle.chooseTheme(name); });
    });
    connect(m_themeChooser, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_filling)
            m_lifecycle.themes().setChooserText(text);
    });
    layout->addWidget(m_themeChooser);
    for (const char *name : {"ActionSaveThemeFile", "ActionDSPSaveThemeAs", "ActionDSPLoadTheme", "ActionRenameThemeFile",
                             "ActionDeleteThemeFile", "ActionGetAllThemes"}) {
        QAction *action = command(name);
        auto *button = commandButton(action->text(), box);
        button->setObjectName(QStringLiteral("Btn") + QLatin1String(name).mid(6));
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        layout->addWidget(button);
    }
    return box;
}

QWidget *SettingsPages::buildColourGenerator()
{
    QGroupBox *box = groupBox(QStringLiteral("Create Theme"), this);
    auto *layout = new QHBoxLayout(box);
    ProgramSettings &settings = m_session.settings();
    struct Generator {
        const char *title;
        const char *suffix;
        ColourPages pages;
        UiColor *base;
        int *offset;
        bool *withScrollbars;
    };
    const Generator generators[] = {
        {"Thumbnail Pages", "TP", ColourPages::ThumbnailPages, &settings.indexBaseColour, &settings.indexColourShift,
         &settings.indexSchemeWithTitleBorder},
        {"Photo Pages", "PP", ColourPages::PhotoPages, &settings.photoBaseColour, &settings.photoColourShift,
         &settings.photoSchemeWithTitleBorder},
    };
    for (const Generator &generator : generators) {
        QGroupBox *side = groupBox(QString::fromLatin1(generator.title), box);
        auto *form = new QFormLayout(side);
        const QString suffix = QString::fromLatin1(generator.suffix);
        auto *base = new ColourButton(side);
        base->setObjectName(QStringLiteral("BaseColor") + suffix);
        base->setColour(ColourTextOfBgr(generator.base->bgr));
        UiColor *baseValue = generator.base;
        connect(base, &ColourButton::colourChosen, this,
                [baseValue](const QString &colour) { baseValue->bgr = BgrOfColourText(colour); });
        connect(base, &QWidget::customContextMenuRequested, this,
                [this, base](QPoint at) { showColourMenu(base, base->mapToGlobal(at)); });
        auto *slider = new QSlider(Qt::Horizontal, side);
        slider->setObjectName(QStringLiteral("TrackBar") + suffix);
        slider->setRange(-100, 100);
        slider->setValue(*generator.offset);
        slider->setMinimumWidth(160);
        auto *value = new QLabel(QString::number(*generator.offset), side);
        value->setMinimumWidth(30);
        int *offset = generator.offset;
        connect(slider, &QSlider::valueChanged, this, [offset, value](int v) {
            *offset = v;
            value->setText(QString::number(v));
        });
        auto *offsetRow = new QHBoxLayout;
        offsetRow->addWidget(slider);
        offsetRow->addWidget(value);
        auto *inclusive = new QCheckBox(QStringLiteral("Inclusive Track Bar Colors"), side);
        inclusive->setObjectName(QStringLiteral("CrNewColIncl") + suffix + QStringLiteral("TB"));
        inclusive->setChecked(*generator.withScrollbars);
        bool *withScrollbars = generator.withScrollbars;
        connect(inclusive, &QCheckBox::toggled, this, [withScrollbars](bool on) { *withScrollbars = on; });
        auto *create = commandButton(QStringLiteral("Create Theme"), side);
        create->setObjectName(QStringLiteral("CreateTheme") + suffix);
        const ColourPages pages = generator.pages;
        connect(create, &QPushButton::clicked, this, [this, pages] {
            m_lifecycle.createTheme(pages, m_scrollbars);
            refreshFromProject();
            emit pagesCreated();
            emit projectMarked();
        });
        form->addRow(QStringLiteral("Base Color"), base);
        form->addRow(QStringLiteral("Lighter / Darker"), offsetRow);
        form->addRow(inclusive);
        form->addRow(create);
        layout->addWidget(side, 0, Qt::AlignTop);
    }
    return box;
}

void SettingsPages::addActions(const QHash<QString, QAction *> &commands)
{
    ThemeLibrary &themes = m_lifecycle.themes();
    AlbumProject &project = m_session.project();
    const auto action = [this, &commands](const char *name, const char *caption, auto &&run) {
        QAction *served = commands.value(QLatin1String(name));
        if (!served) {
            served = new QAction(QString::fromLatin1(caption), this);
            served->setObjectName(QLatin1String(name));
        }
        connect(served, &QAction::triggered, this, run);
        m_commands.insert(served->objectName(), served);
    };
    action("ActionSaveThemeFile", "Save Theme", [this, &themes, &project] {
        themes.setChooserText(m_themeChooser->currentText());
        afterThemeCommand(themes.saveTheme(project.style));
    });
    action("ActionDSPSaveThemeAs", "Save Theme as ...",
           [this, &themes, &project] { afterThemeCommand(themes.saveThemeAs(project.style)); });
    action("ActionDSPLoadTheme", "Load Theme ...", [this, &themes, &project] {
        afterThemeCommand(themes.loadTheme(project, m_lifecycle.rules()));
        m_lifecycle.markModified();
    });
    action("ActionRenameThemeFile", "Rename Theme File ...",
           [this, &themes, &project] { afterThemeCommand(themes.renameTheme(selectedTheme(), project)); });
    action("ActionDeleteThemeFile", "Delete Theme File",
           [this, &themes] { afterThemeCommand(themes.deleteTheme(selectedTheme())); });
    action("ActionGetAllThemes", "Get All Theme Files", [this, &themes] {
        themes.getAllThemeFiles();
        afterThemeCommand(true);
    });

    action("ActionCopyColor2Clipboard", "Copy Color to Clipboard", [this] {
        if (m_colourMenuTarget)
            m_colourMenuTarget->copyColour();
    });
    action("ActionPastColorfromClipboard", "Paste Color from Clipboard", [this] {
        if (m_colourMenuTarget && !m_colourMenuTarget->pasteColour())
            m_session.prompts().inform(QStringLiteral("There is no color text on the Clipboard"));
    });
    action("ActionCustomColor", "Custom Color", [this] {
        if (m_colourMenuTarget)
            m_colourMenuTarget->customColour();
    });
}

void SettingsPages::showColourMenu(ColourButton *button, QPoint at)
{
    m_colourMenuTarget = button;
    QMenu menu(button);
    menu.setObjectName(QStringLiteral("ColourMenu"));
    menu.addActions(
        {command("ActionCopyColor2Clipboard"), command("ActionPastColorfromClipboard"), command("ActionCustomColor")});
    menu.exec(at);
}

QString SettingsPages::selectedTheme() const
{
    const int index = m_themeChooser->findText(m_themeChooser->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return index >= 0 ? m_themeChooser->itemText(index) : QString();
}

void SettingsPages::afterThemeCommand(bool changed)
{
    if (changed)
        refreshFromProject();
    else
        refreshThemeList();
}

void SettingsPages::refreshThemeList()
{
    if (!m_themeChooser)
        return;
    const bool filling = m_filling;
    m_filling = true;
    const QSignalBlocker quiet(m_themeChooser);
    m_themeChooser->clear();
    m_themeChooser->addItems(m_lifecycle.themes().names());
    m_themeChooser->setEditText(m_lifecycle.themes().chooserText());
    m_filling = filling;
}

}
