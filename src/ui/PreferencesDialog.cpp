/*
 * Builds the preferences dialog, where a category tree switches a stack of pages that edit m_edit,
 * which starts from the session's settings, through check boxes, radio groups, colour pickers and
 * spin boxes. The program lists and charsets are edited in memory and written to the settings file
 * only in accept(). accept() also copies every widget back into m_edit, replaces the session's
 * settings, keeps the fields the dialog does not own, and records in m_changes which groups
 * differ. The length unit is the exception and goes straight into the project's style. The
 * dialog's position and page are stored when it loses activation and on OK.
 */
#include "ui/PreferencesDialog.h"

#include "core/AppInfo.h"
#include "core/DialogPlaces.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "core/TextUtils.h"
#include "ui/ColourButton.h"
#include "ui/DesktopIntegration.h"
#include "ui/UiColors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// The stored text for no program. It is shown in a selected label when nothing is chosen, and it
// is what Clear puts back.
const QString kNoProgram = StoredFile(std::nullopt);

// Page index by tree order of the pages built.
enum Page { General, Browsers, Viewers, System, Special, Colors, CharsetPage, Sorting, PageCount };

// A top-level category and its child captions. Children open the same page as their parent,
// because buildTree gives each of them the parent's Page.
struct TreeNode {
    const char *text;
    Page page;
    std::initializer_list<const char *> children;
};
// Tree order is not page order: Charset is the fourth item here but the seventh page. Pages are
// therefore found through the Page stored on each item, not through its row.
const TreeNode kTree[] = {
    {"General", General, {"Startup", "Info", "Effects", "CSS formatted Output", "Length Units", "URL encoding", "Escape key"}},
    {"Browser", Browsers, {}},
    {"Viewer - Editor", Viewers, {}},
    {"Charset", CharsetPage, {}},
    {"System", System, {"Shortcut", "Association", "Open Save Dialog"}},
    {"Sort Images", Sorting, {"Date Format"}},
    {"Colors", Colors, {}},
    {"Special", Special, {"Magnifier"}},
};

// Each pair holds the combo's shown text and the unit kept as item data, which is compared with
// and written to the project's length unit.
const std::pair<const char *, const char *> kLengthUnits[] = {
    {"em (ems, the height of the element's font) ", "em"},
    {"ex (x-height, the height of the letter \"x\") ", "ex"},
    {"px (pixels, relative to the canvas resolution) ", "px"},
    {"in (inches; 1in=2.54cm) ", "in"},
    {"cm (centimeters; 1cm=10mm) ", "cm"},
    {"mm (millimeters) ", "mm"},
    {"pt (points; 1pt=1/72in) ", "pt"},
    {"pc (picas; 1pc=12pt) ", "pc"},
};
// Index i is the radio id on the sorting page; accept() stores the text of the checked id.
const char *const kDateFormats[] = {"dd-mm-yyyy", "mm-dd-yyyy", "yyyy-mm-dd", "yyyy-dd-mm"};

// Settings colours are 0x00BBGGRR.
QString colourText(int bgr)
{
    // Puts the bytes in #RRGGBB order. For example, 0x00336699 gives red 99, green 66 and blue 33,
    // so the result is "#996633".
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xff, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xff, 2, 16, QLatin1Char('0'))
        .toUpper();
}
// The reverse of colourText. It skips the '#', reads 0xRRGGBB and swaps red and blue, so "#996633"
// gives 0x00336699. Text that is not hex reads as 0.
int bgrOf(const QString &text)
{
    const int rgb = text.mid(1).toInt(nullptr, 16);
    return ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff);
}

// The box takes ownership of the layout.
QGroupBox *group(const char *title, QLayout *layout)
{
    auto *box = new QGroupBox(QLatin1String(title));
    box->setLayout(layout);
    return box;
}

QVBoxLayout *column(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QVBoxLayout;
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return layout;
}

// Widgets are stacked at the top of a new page, and the final stretch takes the spare height so
// they do not spread apart.
QWidget *pageOf(std::initializer_list<QWidget *> widgets)
{
    auto *page = new QWidget;
    QVBoxLayout *layout = column(widgets);
    layout->addStretch(1);
    page->setLayout(layout);
    return page;
}

// Ids run 0, 1, 2 in text order, and callers use them as settings values. A checked id outside
// that range leaves every button unchecked, so checkedId() later returns -1.
QButtonGroup *radios(QWidget *owner, QLayout *layout, std::initializer_list<const char *> texts, int checked)
{
    auto *buttons = new QButtonGroup(owner);
    int id = 0;
    for (const char *text : texts) {
        auto *radio = new QRadioButton(QLatin1String(text));
        buttons->addButton(radio, id++);
        layout->addWidget(radio);
    }
    if (QAbstractButton *button = buttons->button(checked))
        button->setChecked(true);
    return buttons;
}

}

// Holds what one program page needs: the settings section, the key for the remembered dialog
// folder, the file dialog's title and filter, a pointer to the ProgramSettings member for the
// chosen program, the list edited in memory, and the widgets showing them.
struct PreferencesDialog::ProgramPanel {
    QString section;
    QString folderKey;
    QString title;
    QString filter;
    OptionalFile ProgramSettings::*selected;
    ProgramList list;
    QTreeWidget *view = nullptr;
    QLabel *selectedLabel = nullptr;
};

PreferencesDialog::PreferencesDialog(ProgramSession &session, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_prompts(prompts)
    , m_edit(session.settings())
{
    setObjectName(QStringLiteral("TPref_Form"));
    setWindowTitle(QStringLiteral("Preferences"));
    const QString settingsFile = session.folders().settingsFile;
    // Each panel reads its list from the same section that accept() later writes back.
    m_browsers.reset(new ProgramPanel{QStringLiteral("Browsers"), QStringLiteral("lopbrw"), QStringLiteral("Select Browser"),
                                      QStringLiteral("Browser Files (*)"), &ProgramSettings::externalBrowser,
                                      ProgramList::read(settingsFile, QStringLiteral("Browsers"))});
    m_viewers.reset(new ProgramPanel{QStringLiteral("Viewers"), QStringLiteral("lopedi"),
                                     QStringLiteral("Select External Viewer / Editor"), QStringLiteral("Program Files (*)"),
                                     &ProgramSettings::externalEditor,
                                     ProgramList::read(settingsFile, QStringLiteral("Viewers"))});
    m_charsets = ReadCharsets(settingsFile);

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderLabel(QStringLiteral("Category"));
    m_tree->setMaximumWidth(200);
    body->addWidget(m_tree);
    auto *right = new QVBoxLayout;
    m_header = new QLabel;
    m_header->setObjectName(QStringLiteral("LLHeader"));
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    right->addWidget(m_header);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Pages are added in Page enum order, so a Page value is also the stack index that the tree
    // items switch to.
    for (QWidget *page : {buildGeneral(), buildBrowsers(), buildViewers(), buildSystem(), buildSpecial(), buildColors(),
                          buildCharset(), buildSorting()})
        m_pages->addWidget(page);
    right->addWidget(m_pages, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(kVersion))));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);
    // The tree is built after the pages and header exist, because selecting an item sets both.
    buildTree();

    const PreferencesPlace place = ReadPreferencesPlace(settingsFile);
    move(place.left, place.top);
    // A stored page outside 0 to PageCount-1 falls back to General. Selecting the page's tree item
    // triggers the handler that shows it.
    showPage(place.page >= 0 && place.page < PageCount ? place.page : 0);
    ApplyUiColors(this, m_edit);
    resize(720, 460);
}

PreferencesDialog::~PreferencesDialog() = default;

// Every item stores its Page in UserRole. The change handler bolds the new item, unbolds the
// previous one, switches the page and sets the header, for example "General:  Startup" for a child
// or just "Browser" for a top item.
void PreferencesDialog::buildTree()
{
    for (const TreeNode &node : kTree) {
        auto *top = new QTreeWidgetItem(m_tree, {QLatin1String(node.text)});
        top->setData(0, Qt::UserRole, int(node.page));
        for (const char *child : node.children)
            (new QTreeWidgetItem(top, {QLatin1String(child)}))->setData(0, Qt::UserRole, int(node.page));
    }
    m_tree->expandAll();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item, QTreeWidgetItem *previous) {
        if (previous) {
            QFont font = previous->font(0);
            font.setBold(false);
            previous->setFont(0, font);
        }
        if (!item)
            return;
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
        m_pages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
        m_header->setText(item->parent() ? item->parent()->text(0) + QStringLiteral(":  ") + item->text(0) : item->text(0));
    });
}

// Only top-level items are searched, so a page opens on its category rather than on a child. A
// page with no item selects nothing.
void PreferencesDialog::showPage(int page)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->data(0, Qt::UserRole).toInt() == page) {
            m_tree->setCurrentItem(m_tree->topLevelItem(i));
            return;
        }
    }
}

// The stack index, which equals the Page value because pages were added in enum order.
int PreferencesDialog::page() const
{
    return m_pages->currentIndex();
}

// Consecutive rows with the same group text share one box; a group whose rows are not adjacent
// gets a second box. Each check box is paired with its settings member in m_switches, and accept()
// reads them all back in one loop.
QWidget *PreferencesDialog::buildGeneral()
{
    // Rows of one group stand together.
    struct Switch {
        const char *group;
        const char *text;
        bool ProgramSettings::*member;
    };
    static constexpr Switch kSwitches[] = {
        {" at Start Up ", " Start with last used project", &ProgramSettings::openLastProject},
        {" Info ", " Show popup info about thumbnail", &ProgramSettings::thumbnailInfoPopup},
        {" Effects ", " Show Preview Effects", &ProgramSettings::previewEffects},
        {" Effects ", " Keep Window on Top", &ProgramSettings::effectPreviewOnTop},
        {" CSS Output ", "Formatted", &ProgramSettings::formattedCss},
        {" URL's ", "URL-encode filenames", &ProgramSettings::urlEncode},
        {" Use Escape Key ", "to close Program", &ProgramSettings::escapeCloses},
    };
    auto *page = new QWidget;
    auto *grid = new QVBoxLayout(page);
    QVBoxLayout *inner = nullptr;
    const char *shownGroup = nullptr;
    for (const Switch &row : kSwitches) {
        // The first row opens a box because no group has been shown yet. Texts are compared by
        // content, so equal strings at different addresses still share a box.
        if (!shownGroup || qstrcmp(shownGroup, row.group) != 0) {
            inner = new QVBoxLayout;
            grid->addWidget(group(row.group, inner));
            shownGroup = row.group;
        }
        auto *box = new QCheckBox(QLatin1String(row.text));
        box->setChecked(m_edit.*row.member);
        m_switches.emplace_back(box, row.member);
        inner->addWidget(box);
    }
    m_lengthUnit = new QComboBox;
    m_lengthUnit->setObjectName(QStringLiteral("cLengthUnit"));
    const StyleKey unitKey = keys::lengthUnit;
    for (const auto &[text, unit] : kLengthUnits) {
        m_lengthUnit->addItem(QLatin1String(text), QLatin1String(unit));
        // The combo selects the unit equal to the project's style value. If none matches, it keeps
        // its first item, which became current when it was added.
        if (m_session.project().style.text(unitKey) == QLatin1String(unit))
            m_lengthUnit->setCurrentIndex(m_lengthUnit->count() - 1);
    }
    // The popup list is widened to its longest text plus a margin, so the long unit descriptions
    // are not cut.
    m_lengthUnit->view()->setMinimumWidth(m_lengthUnit->view()->sizeHintForColumn(0) + 24);
    // The unit is the project's and changes at once.
    connect(m_lengthUnit, &QComboBox::activated, this, [this, unitKey] {
        // activated fires only on a user's choice, so setting the index while building does not
        // mark the project modified.
        m_session.project().style.setText(unitKey, m_lengthUnit->currentData().toString());
        m_session.projectState().setModified(true);
    });
    grid->addWidget(
        group(" Length Units ",
              column({new QLabel(QStringLiteral("Unit for text, padding, letter-spacing and border width")), m_lengthUnit})));
    grid->addStretch(1);
    return page;
}

// Shared by both program pages: a list view, a selected-program label and three buttons, all bound
// to the given panel. The lambdas capture the panel by reference, so the panel must outlive these
// widgets.
QWidget *PreferencesDialog::programPage(ProgramPanel &panel, const char *title, const char *groupTitle, QWidget *top)
{
    panel.view = new QTreeWidget;
    panel.view->setObjectName(panel.section);
    panel.view->setRootIsDecorated(false);
    panel.view->setHeaderLabels({QLatin1String(title), QStringLiteral("File Path")});
    panel.view->setColumnWidth(0, 150);
    panel.view->setColumnWidth(1, 260);
    // The Delete key on this view is handled in eventFilter.
    panel.view->installEventFilter(this);
    // An unset or empty member shows the no-program text.
    const QString selected = (m_edit.*panel.selected).value_or(QString());
    panel.selectedLabel = new QLabel(selected.isEmpty() ? kNoProgram : selected);
    panel.selectedLabel->setObjectName(QStringLiteral("Selected") + panel.section);
    connect(panel.view, &QTreeWidget::itemClicked, this,
            [&panel](QTreeWidgetItem *item) { panel.selectedLabel->setText(item->text(1) + item->text(0)); });
    auto *chooseButton = new QPushButton(QStringLiteral("Choose ..."));
    connect(chooseButton, &QPushButton::clicked, this, [this, &panel] { choose(panel); });
    auto *clear = new QPushButton(QStringLiteral("Clear Selected Item"));
    connect(clear, &QPushButton::clicked, this, [&panel] { panel.selectedLabel->setText(kNoProgram); });
    auto *obsolete = new QPushButton(QStringLiteral("Remove Obsolete Items"));
    connect(obsolete, &QPushButton::clicked, this, [this, &panel] { removeObsolete(panel.section); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {chooseButton, clear, obsolete})
        buttons->addWidget(button);
    auto *inner = new QVBoxLayout;
    inner->addWidget(panel.view, 1);
    inner->addLayout(buttons);
    auto *selectedRow = new QHBoxLayout;
    selectedRow->addWidget(new QLabel(QStringLiteral("Selected Item:")));
    selectedRow->addWidget(panel.selectedLabel, 1);
    inner->addLayout(selectedRow);
    // The view is filled only after its columns are set up.
    fillProgramList(panel);
    return pageOf({top, group(groupTitle, inner)});
}

QWidget *PreferencesDialog::buildBrowsers()
{
    auto *view = new QVBoxLayout;
    auto *preview = new QCheckBox(QStringLiteral("View Album with "));
    preview->setChecked(m_edit.previewAlbum);
    m_switches.emplace_back(preview, &ProgramSettings::previewAlbum);
    view->addWidget(preview);
    // Id 0 is the default browser; accept() stores checkedId() == 0 as previewWithDefaultBrowser.
    m_viewWith = radios(this, view, {"Default Browser", "Selected Browser"}, m_edit.previewWithDefaultBrowser ? 0 : 1);
    return programPage(*m_browsers, "Browser", " Other Browsers ", group(" Preview Album after Building Album ", view));
}

QWidget *PreferencesDialog::buildViewers()
{
    auto *clicks = new QVBoxLayout;
    m_doubleClick =
        radios(this, clicks, {"None", "Default Editor / Viewer", "External Editor / Viewer"}, int(m_edit.doubleClickAction));
    return programPage(*m_viewers, "Viewer / Editor", " External Editor / Viewer ", group(" Double Click Thumbnail ", clicks));
}

QWidget *PreferencesDialog::buildSystem()
{
    m_shortcutText = new QLineEdit(QLatin1String(kProgramName));
    m_shortcutText->setObjectName(QStringLiteral("EditShortcut"));
    auto *create = new QPushButton(QStringLiteral("Create Shortcut"));
    connect(create, &QPushButton::clicked, this, [this] {
        // A shortcut that cannot be made is reported through the prompts, and the dialog stays
        // open.
        const FileResult made =
            CreateDesktopShortcut(DesktopFolder(), m_shortcutText->text(), QApplication::applicationFilePath());
        if (!made.ok())
            m_prompts.error(made.error);
    });
    auto *shortcut = new QFormLayout;
    shortcut->addRow(QStringLiteral("Text:"), m_shortcutText);
    shortcut->addRow(create);
    auto *associate = new QPushButton(QStringLiteral("Register extension dps to Kelmo"));
    connect(associate, &QPushButton::clicked, this, [this] {
        // The busy scope lasts through the registration and the error report.
        BusyScope busy(m_prompts);
        const FileResult registered = RegisterProjectFileType(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QApplication::applicationFilePath());
        if (!registered.ok())
            m_prompts.error(registered.error);
    });
    auto *dialogs = new QVBoxLayout;
    // These boxes join m_switches like the General page's boxes, so accept() copies them back the
    // same way.
    for (const auto &[text, member] : {std::pair{"'Open Dialog' in Detail Mode", &ProgramSettings::openDialogDetails},
                                       std::pair{"'Save Dialog' in Detail Mode", &ProgramSettings::saveDialogDetails}}) {
        auto *box = new QCheckBox(QLatin1String(text));
        box->setChecked(m_edit.*member);
        m_switches.emplace_back(box, member);
        dialogs->addWidget(box);
    }
    return pageOf({group(" Shortcut on Desktop ", shortcut), group(" Association ", column({associate})),
                   group(" Open / Save Dialog ", dialogs)});
}

QWidget *PreferencesDialog::buildSpecial()
{
    m_zoom = new QSpinBox;
    m_zoom->setObjectName(QStringLiteral("MagZoom"));
    m_size = new QSpinBox;
    m_size->setObjectName(QStringLiteral("MagSize"));
    // Out-of-range entries are corrected on "OK", so the boxes take any number.
    for (QSpinBox *box : {m_zoom, m_size})
        box->setRange(-100000, 100000);
    m_zoom->setValue(m_edit.magnifierZoom);
    m_size->setValue(m_edit.magnifierSize);
    auto *form = new QFormLayout;
    // The ranges in the captions are the ones accept() clamps to.
    form->addRow(QStringLiteral("Zoom Factor 1 ... 10"), m_zoom);
    form->addRow(QStringLiteral("Size 25 ... 100"), m_size);
    return pageOf({group(" Maginfier ", form)});
}

QWidget *PreferencesDialog::buildColors()
{
    auto *border = new QVBoxLayout;
    m_borderStyle = radios(this, border, {"Border in XP Style", "Border in Old Style"}, m_edit.xpBorderStyle ? 0 : 1);
    // idToggled also fires for the button being switched off, so only the one switched on triggers
    // a redraw.
    connect(m_borderStyle, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            showColours();
    });
    // Each row holds the caption, the object name, the settings member and the colour that Reset
    // puts back. The main colour resets to the application palette's button colour.
    const std::tuple<const char *, const char *, UiColor ProgramSettings::*, QString> pickers[] = {
        {"Main Color :", "HoofdKleur", &ProgramSettings::mainColour, QApplication::palette().color(QPalette::Button).name()},
        {"Caption Color:", "CaptionKleur", &ProgramSettings::captionColour, QStringLiteral("#0046D5")},
        {"Border Color:", "BorderKleur", &ProgramSettings::borderColour, QStringLiteral("#BFB8BF")},
        {"Label Color:", "LabelKleur", &ProgramSettings::labelColour, QStringLiteral("#5A5A5A")},
        {"Check Color:", "CheckKleur", &ProgramSettings::checkColour, QStringLiteral("#008403")},
    };
    auto *form = new QFormLayout;
    for (const auto &[text, name, member, reset] : pickers) {
        auto *picker = new ColourButton;
        picker->setObjectName(QLatin1String(name));
        // The stored 0x00BBGGRR value is shown as #RRGGBB text.
        picker->setColour(colourText((m_edit.*member).bgr));
        // accept() and showColours read each picker back into its member through this pairing.
        m_colours.emplace_back(picker, member);
        auto *resetButton = new QPushButton(QStringLiteral("Reset Color"));
        // Reset passes the upper-case text, the same form that colourText produces.
        connect(resetButton, &QPushButton::clicked, picker, [picker, reset] { picker->chooseColour(reset.toUpper()); });
        auto *row = new QHBoxLayout;
        row->addWidget(picker);
        row->addWidget(resetButton);
        row->addStretch(1);
        form->addRow(QLatin1String(text), row);
        // A newly chosen colour is shown on the dialog straight away, without touching m_edit.
        connect(picker, &ColourButton::colourChosen, this, &PreferencesDialog::showColours);
        connect(picker, &QWidget::customContextMenuRequested, this,
                [this, picker](QPoint at) { showColourMenu(picker, picker->mapToGlobal(at)); });
    }
    return pageOf({group(" Border Style ", border), group(" Colors ", form)});
}

// The pickers' colours and the border style are shown on the dialog at once; only "OK" hands them
// to the program.
void PreferencesDialog::showColours()
{
    // A throw-away copy of m_edit takes the pickers' colours and the border choice, and the dialog
    // is coloured from it; m_edit itself stays unchanged until accept().
    ProgramSettings shown = m_edit;
    for (const auto &[button, colour] : m_colours)
        (shown.*colour).bgr = std::uint32_t(bgrOf(button->colour()));
    shown.xpBorderStyle = m_borderStyle->checkedId() == 0;
    ApplyUiColors(this, shown);
}

void PreferencesDialog::showColourMenu(ColourButton *picker, QPoint at)
{
    // The menu lives only for the blocking exec call below.
    QMenu menu(picker);
    menu.setObjectName(QStringLiteral("ColourMenu"));
    menu.addAction(QStringLiteral("Copy Color to Clipboard"), picker, &ColourButton::copyColour);
    menu.addAction(QStringLiteral("Paste Color from Clipboard"), this, [this, picker] {
        // A failed paste tells the user and leaves the picker's colour as it was.
        if (!picker->pasteColour())
            m_prompts.inform(QStringLiteral("There is no color text on the Clipboard"));
    });
    menu.addAction(QStringLiteral("Customize Color"), picker, &ColourButton::customColour);
    menu.exec(at);
}

// The selected label starts with the settings' charset, and clicking a row replaces it with that
// row's value column. accept() stores the trimmed label text, not a row.
QWidget *PreferencesDialog::buildCharset()
{
    m_newCharset = new QLineEdit;
    m_newCharset->setObjectName(QStringLiteral("EditNewCharset"));
    auto *add = new QPushButton(QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, [this] { addCharset(m_newCharset->text()); });
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("New Charset:")));
    row->addWidget(m_newCharset, 1);
    row->addWidget(add);
    m_charsetList = new QTreeWidget;
    m_charsetList->setObjectName(QStringLiteral("Charset"));
    m_charsetList->setRootIsDecorated(false);
    m_charsetList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    m_charsetList->setColumnWidth(0, 175);
    m_charsetList->installEventFilter(this);
    m_selectedCharset = new QLabel(m_edit.charSet);
    m_selectedCharset->setObjectName(QStringLiteral("SelectedCharset"));
    connect(m_charsetList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { m_selectedCharset->setText(item->text(1)); });
    auto *addSet = new QCheckBox(QStringLiteral("Add Charset to HTML pages"));
    addSet->setChecked(m_edit.addCharSet);
    m_switches.emplace_back(addSet, &ProgramSettings::addCharSet);
    auto *selected = new QHBoxLayout;
    selected->addWidget(new QLabel(QStringLiteral("Selected Charset:")));
    selected->addWidget(m_selectedCharset, 1);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Example: Western Europe=iso-8859-1")));
    layout->addWidget(m_charsetList, 1);
    layout->addLayout(selected);
    layout->addWidget(addSet);
    // The list shows m_charsets, which was read in the constructor before the pages were built.
    fillCharsets();
    return page;
}

QWidget *PreferencesDialog::buildSorting()
{
    auto *formats = new QVBoxLayout;
    // A stored format that matches none of the four checks yyyy-mm-dd (index 2).
    int checked = 2;
    for (int i = 0; i < 4; ++i) {
        if (m_edit.dateFormat == QLatin1String(kDateFormats[i]))
            checked = i;
    }
    m_dateFormat = radios(this, formats, {kDateFormats[0], kDateFormats[1], kDateFormats[2], kDateFormats[3]}, checked);
    return pageOf({group(" Date Format for Sorting Pictures ", formats)});
}

// Rebuilds the view from the list, so view rows always match list indices; eventFilter's
// removeAt(row) depends on that.
void PreferencesDialog::fillProgramList(ProgramPanel &panel)
{
    panel.view->clear();
    for (const QString &path : panel.list.paths())
        new QTreeWidgetItem(panel.view, {FileNameOf(path), FolderOf(path)});
}

// As with the program lists, view row i is m_charsets[i], which the Delete handling relies on.
void PreferencesDialog::fillCharsets()
{
    m_charsetList->clear();
    for (const Charset &charset : m_charsets)
        new QTreeWidgetItem(m_charsetList, {charset.name, charset.value});
}

// Any name other than the browsers' section gives the viewers panel.
PreferencesDialog::ProgramPanel &PreferencesDialog::panel(const QString &list)
{
    return list == m_browsers->section ? *m_browsers : *m_viewers;
}

QStringList PreferencesDialog::rows(const QString &list) const
{
    // "Charset" picks the charset view, the browsers' section picks the browser view, and any
    // other name picks the viewers.
    QTreeWidget *view = list == QLatin1String("Charset") ? m_charsetList
        : list == m_browsers->section                    ? m_browsers->view
                                                         : m_viewers->view;
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts << view->topLevelItem(i)->text(0) + u'|' + view->topLevelItem(i)->text(1);
    return texts;
}

void PreferencesDialog::addCharset(const QString &text)
{
    const std::optional<Charset> charset = ParseCharsetText(text);
    // Text that fails to parse, such as an empty field or one without '=', only shows the syntax
    // hint.
    if (!charset) {
        m_prompts.message(MessageKind::Information, QStringLiteral("Use the following syntax:\n\nWestern Europe=iso-8859-1"),
                          Buttons::Ok);
        return;
    }
    // A parsed row is appended at the end and the whole view refilled.
    m_charsets.push_back(*charset);
    fillCharsets();
}

void PreferencesDialog::addProgram(const QString &list, const QString &path)
{
    ProgramPanel &target = panel(list);
    // The view is refilled only when the list accepted the path; a repeated file name leaves both
    // unchanged.
    if (target.list.add(path))
        fillProgramList(target);
}

void PreferencesDialog::removeObsolete(const QString &list)
{
    ProgramPanel &target = panel(list);
    target.list.removeObsolete();
    fillProgramList(target);
}

// The dialog starts in the folder remembered under the panel's key, or in /usr/bin the first time.
// Only the first chosen file is added, and the folder is remembered from that file.
void PreferencesDialog::choose(ProgramPanel &panel)
{
    const QString settingsFile = m_session.folders().settingsFile;
    FileRequest request;
    request.title = panel.title;
    request.folder = RecallDialogFolder(settingsFile, panel.folderKey);
    if (request.folder.isEmpty())
        request.folder = QStringLiteral("/usr/bin");
    request.filters = {panel.filter, QStringLiteral("All Files (*)")};
    const FileChoice choice = m_prompts.chooseOpenFiles(request);
    if (choice.files.isEmpty())
        return;
    addProgram(panel.section, choice.files.front());
    RememberDialogFolder(settingsFile, panel.folderKey, choice.files.front());
}

bool PreferencesDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The Delete key removes the selected row of a list.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Only tree views are handled; other objects, or a view with no current item, give -1 and
        // fall through to QDialog.
        auto *view = qobject_cast<QTreeWidget *>(watched);
        const int row = view ? view->indexOfTopLevelItem(view->currentItem()) : -1;
        if (row >= 0) {
            if (view == m_charsetList) {
                m_charsets.erase(m_charsets.begin() + row);
                fillCharsets();
            } else {
                // Any other watched view is a program list: the browsers view selects the browser
                // panel, and any other view selects the viewers.
                ProgramPanel &target = view == m_browsers->view ? *m_browsers : *m_viewers;
                target.list.removeAt(row);
                fillProgramList(target);
            }
            // The key is consumed once a row is removed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::storePlace()
{
    // Position and the current page go to the settings file, where the constructor reads them
    // back.
    WritePreferencesPlace(m_session.folders().settingsFile, {x(), y(), page()});
}

void PreferencesDialog::changeEvent(QEvent *event)
{
    // Saving when a visible dialog loses activation keeps its place current while it stays open
    // behind other windows.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        storePlace();
    QDialog::changeEvent(event);
}

void PreferencesDialog::accept()
{
    const QString settingsFile = m_session.folders().settingsFile;
    // A failed write is reported but does not stop OK: the widgets are still copied into m_edit
    // and the dialog still closes.
    if (!m_browsers->list.write(settingsFile, m_browsers->section).ok() ||
        !m_viewers->list.write(settingsFile, m_viewers->section).ok() || !WriteCharsets(settingsFile, m_charsets).ok())
        m_prompts.error(QStringLiteral("Cannot write the preferences to %1").arg(settingsFile));
    // The selected labels' texts are turned into the chosen programs through FileFromStored.
    m_edit.externalBrowser = FileFromStored(m_browsers->selectedLabel->text());
    m_edit.externalEditor = FileFromStored(m_viewers->selectedLabel->text());
    for (const auto &[box, member] : m_switches)
        m_edit.*member = box->isChecked();
    m_edit.previewWithDefaultBrowser = m_viewWith->checkedId() == 0;
    m_edit.doubleClickAction = DoubleClickAction(m_doubleClick->checkedId());
    m_edit.charSet = TrimText(m_selectedCharset->text());
    // max maps no checked button (-1) to the first format.
    m_edit.dateFormat = QLatin1String(kDateFormats[std::max(0, m_dateFormat->checkedId())]);
    m_edit.xpBorderStyle = m_borderStyle->checkedId() == 0;
    for (const auto &[button, member] : m_colours)
        (m_edit.*member).bgr = std::uint32_t(bgrOf(button->colour()));
    // Out-of-range values are corrected and shown in the boxes; for example, a zoom of 15 becomes
    // 10 and a size of 10 becomes 25.
    m_zoom->setValue(std::clamp(m_zoom->value(), 1, 10));
    m_size->setValue(std::clamp(m_size->value(), 25, 100));
    m_edit.magnifierZoom = m_zoom->value();
    m_edit.magnifierSize = m_size->value();
    // Values this dialog does not edit may have changed meanwhile (the length unit is the project's).
    ProgramSettings &settings = m_session.settings();
    const ProgramSettings before = settings;
    settings = m_edit;
    // These fields come from the settings as they are now, not from m_edit, so changes made
    // elsewhere while the dialog was open are kept.
    settings.recentProjects = before.recentProjects;
    settings.themeHistory = before.themeHistory;
    settings.themeListText = before.themeListText;
    // m_changes compares the new settings with the settings before OK, for each colour and the
    // border style, the date format, the info popup and the external editor.
    m_changes.colours = settings.mainColour != before.mainColour || settings.captionColour != before.captionColour ||
        settings.borderColour != before.borderColour || settings.labelColour != before.labelColour ||
        settings.checkColour != before.checkColour || settings.xpBorderStyle != before.xpBorderStyle;
    m_changes.dateFormat = settings.dateFormat != before.dateFormat;
    m_changes.thumbnailInfo = settings.thumbnailInfoPopup != before.thumbnailInfoPopup;
    m_changes.editor = settings.externalEditor != before.externalEditor;
    // A change to the thumbnail info popup also marks the project modified.
    if (m_changes.thumbnailInfo)
        m_session.projectState().setModified(true);
    // The place and page are stored on OK as well, before the dialog closes.
    storePlace();
    QDialog::accept();
}

}
