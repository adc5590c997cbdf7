/*
 * Runs a four-page dialog in a QStackedWidget: collector settings, a list of albums, saving the
 * collect file, and a closing page. Back, Next and Finish go through a WizardStepper, whose
 * BeforeNext hook is checkPage and whose OnFinishClick hook is finish. The widgets hold the
 * collection itself: collection() reads them into a Collection and fill() writes one back, so
 * every edit of the list is a read, change and refill. The collect file path and the full folder
 * path are kept beside the widgets, and a chosen or opened folder is also written into the open
 * project's style as its collector folder.
 */
#include "ui/CollectorWizard.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "core/TextUtils.h"
#include "publish/CollectorPage.h"
#include "publish/ExternalPrograms.h"
#include "ui/AlbumRowList.h"
#include "ui/UiColors.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// Shared by the open and save dialogs of askCollectFile; the first filter is the one that matches
// the default suffix "col".
const QStringList kCollectFilters = {QStringLiteral("Collect Files (*.col)"), QStringLiteral("Ini Files (*.ini)"),
                                     QStringLiteral("All Files (*)")};

// owner is the connection's context object, so the handler is dropped with owner.
QPushButton *button(const char *text, QWidget *owner, std::function<void()> handler)
{
    auto *push = new QPushButton(QLatin1String(text));
    // Without auto-default a focused button does not take Enter, so Enter stays with Next, the
    // dialog's only default button.
    push->setAutoDefault(false);
    QObject::connect(push, &QPushButton::clicked, owner, std::move(handler));
    return push;
}

// A page's caption strip: a bold title over its explanation. Its labels keep their own colours.
QWidget *pageHeader(const QString &title, const QString &text = {})
{
    auto *strip = new QWidget;
    auto *layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *caption = new QLabel(title);
    caption->setObjectName(QStringLiteral("LLHeaderTitle"));
    QFont bold = caption->font();
    bold.setBold(true);
    // The caption is one fifth larger than the label's own font, e.g. 9 pt becomes 10.8 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    caption->setFont(bold);
    layout->addWidget(caption);
    if (!text.isEmpty()) {
        auto *explanation = new QLabel(text);
        explanation->setObjectName(QStringLiteral("LLHeaderText"));
        layout->addWidget(explanation);
    }
    return strip;
}

// The marks beside the settings: blue for a required value, red for one that may hold Unicode.
QLabel *mark(bool required)
{
    auto *star = new QLabel(QStringLiteral("*"));
    star->setObjectName(required ? QStringLiteral("LLRequired") : QStringLiteral("LLUnicode"));
    star->setToolTip(required ? QStringLiteral("Required") : QStringLiteral("Unicode"));
    star->setStyleSheet(required ? QStringLiteral("color: #0000ff; font-weight: bold;")
                                 : QStringLiteral("color: #ff0000; font-weight: bold;"));
    return star;
}

QWidget *page(const char *name, QWidget *header, QLayout *contents)
{
    auto *widget = new QWidget;
    widget->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(header);
    // Stretch 1 gives any spare height to the contents, so the header keeps its natural size at
    // the top.
    layout->addLayout(contents, 1);
    return widget;
}

}

// The pages are built before the stepper is told how many there are, and setCollectFile and
// showPage run last, so the title and the button states match the empty start.
CollectorWizard::CollectorWizard(ProgramSession &session, Prompts &prompts, ProgramLauncher &launcher, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_prompts(prompts)
    , m_launcher(launcher)
{
    setObjectName(QStringLiteral("TCollect_Form"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget;
    auto *closing = new QVBoxLayout;
    auto *finishText = new QLabel(QStringLiteral("Press the button 'Finish' to create Album collector HTML file"));
    finishText->setAlignment(Qt::AlignCenter);
    closing->addWidget(finishText);
    // The insertion order fixes the indices checkPage tests: 0 settings, 1 albums, 2 save, 3 the
    // closing page "Klaar".
    for (QWidget *widget : {buildSettingsPage(), buildAlbumsPage(), buildSavePage(), page("Klaar", new QWidget, closing)})
        m_pages->addWidget(widget);
    layout->addWidget(m_pages, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(kVersion))));
    bottom->addStretch(1);
    // Cancel rejects; only finish and an unmodified Escape accept.
    auto *cancel = button("Cancel", this, [this] { reject(); });
    // The stepper decides the page; showPage then copies its active page and the three enabled
    // states onto the widgets.
    m_prior = button("Back", this, [this] {
        m_stepper.prior();
        showPage();
    });
    m_next = button("Next", this, [this] {
        m_stepper.next();
        showPage();
    });
    // Finish does not call finish() directly: the stepper does so through OnFinishClick.
    m_finish = button("Finish", this, [this] { m_stepper.finish(); });
    for (QPushButton *push : {cancel, m_prior, m_next, m_finish})
        bottom->addWidget(push);
    // Enter presses Next, since the other buttons have auto-default turned off.
    m_next->setDefault(true);
    layout->addLayout(bottom);
    // checkPage reports through canJump whether the stepper may leave the given page.
    m_stepper.BeforeNext = [this](int page, bool &canJump) { checkPage(page, canJump); };
    m_stepper.OnFinishClick = [this] { finish(); };
    // Four pages: the three built ones and the closing page.
    m_stepper.setPageControl(m_pages->count());
    // An empty path sets the title that shows no collect file.
    setCollectFile(QString());
    showPage();
    ApplyUiColors(this, m_session.settings());
    resize(640, 440);
}

CollectorWizard::~CollectorWizard() = default;

// Row 0 holds the open button across the first two columns; every Row entry then takes one grid
// row with its caption in column 0, its field or layout in column 1 and its marks in column 2.
QWidget *CollectorWizard::buildSettingsPage()
{
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(button("Open Collect File ...", this, [this] { chooseCollectFile(); }), 0, 0, 1, 2, Qt::AlignLeft);
    m_folder = new QLabel;
    m_folder->setObjectName(QStringLiteral("LabelColPath"));
    m_folder->setFrameShape(QFrame::StyledPanel);
    m_folder->setMinimumWidth(120);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(button("...", this, [this] {
        // The dialog starts at the folder chosen so far or, when none is chosen yet, at the
        // project's album folder.
        const QString start = m_folderPath.isEmpty() ? m_session.project().style.text(keys::albumFolder) : m_folderPath;
        const QString folder = m_prompts.chooseFolder(QStringLiteral("Select Folder for your Album Collector File"), start);
        // A cancelled dialog returns an empty string and leaves the folder as it was.
        if (!folder.isEmpty())
            setFolder(folder);
    }));
    QPushButton *browse = button("Browse", this, [this] { browseFolder(); });
    browse->setObjectName(QStringLiteral("BrowseFolder"));
    browse->setToolTip(QStringLiteral("Open the folder in the file manager"));
    folderRow->addWidget(browse);
    m_pageName = new QLineEdit(QStringLiteral("mainpage.html"));
    m_pageName->setObjectName(QStringLiteral("CollectorPageName"));
    m_pageLook = new QComboBox;
    m_pageLook->setObjectName(QStringLiteral("cbPageLookLike"));
    m_pageLook->addItems({QStringLiteral("Thumbnail Page"), QStringLiteral("Photo Page")});
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("CollectorTitle"));
    m_titleLook = new QComboBox;
    m_titleLook->setObjectName(QStringLiteral("cbTitleLookLike"));
    m_titleLook->addItems({QStringLiteral("Album Title"), QStringLiteral("Photo Title")});
    // Exactly one of field and fields is set per row; the loop adds the widget when there is one,
    // else the layout.
    struct Row {
        const char *caption;
        QWidget *field;
        QLayout *fields;
        bool required;
        bool unicode;
    };
    // The folder, page name and title are required, and only the title also gets the Unicode mark.
    const Row rows[] = {
        {"Collector Path:", nullptr, folderRow, true, false},      {"Collector Page Name:", m_pageName, nullptr, true, false},
        {"Page Looks like:", m_pageLook, nullptr, false, false},   {"Title:", m_title, nullptr, true, true},
        {"Title Looks like:", m_titleLook, nullptr, false, false},
    };
    int line = 1;
    for (const Row &row : rows) {
        grid->addWidget(new QLabel(QLatin1String(row.caption)), line, 0);
        if (row.field)
            grid->addWidget(row.field, line, 1);
        else
            grid->addLayout(row.fields, line, 1);
        auto *marks = new QHBoxLayout;
        if (row.required)
            marks->addWidget(mark(true));
        if (row.unicode)
            marks->addWidget(mark(false));
        marks->addStretch(1);
        grid->addLayout(marks, line, 2);
        ++line;
    }
    // The empty row below the last setting takes the spare height, so the rows stay packed at the
    // top.
    grid->setRowStretch(line, 1);
    return page("stap 0",
                pageHeader(QStringLiteral("Collector Path, Name,Title and more"),
                           QStringLiteral("Set the desired values in the edit boxes.\nThe blue marked items are "
                                          "required, the the red ones can contain Unicode.")),
                grid);
}

// The list keeps four columns per album: name, path, project name and index; collection() and
// fill() use the same order.
QWidget *CollectorWizard::buildAlbumsPage()
{
    auto *layout = new QVBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Some important settings"));
    layout->addWidget(caption);
    layout->addWidget(new QLabel(QStringLiteral("Collected Albums:")));
    m_albums = new AlbumRowList;
    m_albums->setObjectName(QStringLiteral("ListViewAlbums"));
    m_albums->setRootIsDecorated(false);
    m_albums->setHeaderLabels(
        {QStringLiteral("Album Name"), QStringLiteral("Album Path"), QStringLiteral("Project Name"), QStringLiteral("Index")});
    // One width per column, in header order.
    const int widths[] = {130, 200, 110, 80};
    for (int i = 0; i < 4; ++i)
        m_albums->setColumnWidth(i, widths[i]);
    // Delete acts on every selected row, while Reload and the path correction act on the topmost
    // selected row only.
    m_albums->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_albums->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Once the items have a rule of their own, the selection needs one too, or it is drawn white on white.
    m_albums->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }\n"
                       "QTreeView::item:selected { background-color: palette(highlight); color: palette(highlighted-text); }"));
    // The current row's path goes into the correction box, where it can be edited and written back
    // with the button below.
    connect(m_albums, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_pathBox->setText(item->text(1));
    });
    // A drop is applied to a Collection and the list is refilled, rather than moving the tree item
    // itself.
    connect(m_albums, &AlbumRowList::rowDropped, this, [this](int from, int onto) {
        Collection held = collection();
        held.moveAbove(from, onto);
        fill(held);
        // The moved row sits above row onto; when it came from higher up, its own removal shifts
        // that place up by one, e.g. from 0 onto 3 gives row 2, from 3 onto 0 gives row 0.
        m_albums->setCurrentItem(m_albums->topLevelItem(from < onto ? onto - 1 : onto));
    });
    layout->addWidget(m_albums, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button("Add Album to Collection", this, [this] {
        FileRequest request;
        request.title = QStringLiteral("Open Album to add to Colletor");
        request.filters = {QStringLiteral("Kelmo Project Files (*.dps)"), QStringLiteral("Backup Files (*.bak)"),
                           QStringLiteral("All Files (*)")};
        request.defaultSuffix = QStringLiteral("dps");
        request.folder = m_session.folders().projectsFolder;
        request.multiple = true;
        request.detailView = m_session.settings().openDialogDetails;
        // The project dialog's file type, which this dialog does not write back.
        request.filterIndex = RecallFilterIndex(m_session.folders().settingsFile, QStringLiteral("fiop"));
        // Only the chosen file names are used; a cancelled dialog gives an empty list.
        addAlbums(m_prompts.chooseOpenFiles(request).files);
    }));
    // The path is rebuilt from the project file found by joining the projects folder and the
    // project name column, for the topmost selected row only.
    buttons->addWidget(button("Reload Album Path", this, [this] {
        if (QTreeWidgetItem *item = firstSelected())
            item->setText(
                1, AlbumFolderOfProject(m_session.folders().projectsFolder + item->text(2), m_session.folders().dataFolder));
    }));
    // With nothing selected no question is asked; only a Yes answer deletes.
    buttons->addWidget(button("Delete selected Items", this, [this] {
        if (m_albums->selectedItems().isEmpty() ||
            m_prompts.message(MessageKind::Confirmation, QStringLiteral("Are you sure to delete the selected items"),
                              Buttons::YesNo) != Answer::Yes)
            return;
        // Deleting a QTreeWidgetItem removes it from its tree; the selection is listed once before
        // any row goes.
        qDeleteAll(m_albums->selectedItems());
    }));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("Correct Album Path, remove Drive letter etc:")));
    auto *correct = new QHBoxLayout;
    m_pathBox = new QLineEdit;
    m_pathBox->setObjectName(QStringLiteral("EditAlbumPath"));
    correct->addWidget(m_pathBox, 1);
    // The box's text replaces the path of the topmost selected row.
    correct->addWidget(button("Add corrected Path to Listview", this, [this] { correctPath(m_pathBox->text()); }));
    layout->addLayout(correct);
    return page("stap 1", pageHeader(QStringLiteral("Gather your albums")), layout);
}

// Saving stores the path in m_collectFile, which checkPage needs before page 2 can be left.
QWidget *CollectorWizard::buildSavePage()
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(button("Save Collect File", this,
                             [this] {
                                 // Without a collect file yet, Save acts as Save As.
                                 if (m_collectFile.isEmpty())
                                     saveCollectFileAs();
                                 else
                                     saveCollectFile(m_collectFile);
                             }),
                      0, Qt::AlignLeft);
    layout->addWidget(button("Save Collect File as ...", this, [this] { saveCollectFileAs(); }), 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page("stap 2",
                pageHeader(QStringLiteral("Save collect file"),
                           QStringLiteral("Save the changes of your collect file or give the file a new name")),
                layout);
}

// Returns the first chosen path, or an empty string when the dialog was cancelled.
QString CollectorWizard::askCollectFile(bool save)
{
    const QString settingsFile = m_session.folders().settingsFile;
    // Open and save keep separate remembered folders and filters in the settings file, so each
    // dialog reopens where it was last used.
    const DialogMemory memory = save ? DialogMemory{"lopcols", "ficols"} : DialogMemory{"lopcol", "ficol"};
    FileRequest request;
    request.title = save ? QStringLiteral("Save  Collect File") : QStringLiteral("Open Collect File");
    request.filters = kCollectFilters;
    request.defaultSuffix = QStringLiteral("col");
    request.folder = RecallDialogFolder(settingsFile, QLatin1String(memory.folderKey));
    request.detailView = save ? m_session.settings().saveDialogDetails : m_session.settings().openDialogDetails;
    // value(0) on an empty list gives an empty string, which callers read as cancelled.
    return ChooseFiles(m_prompts, settingsFile, request, memory, save).files.value(0);
}

void CollectorWizard::chooseCollectFile()
{
    if (const QString file = askCollectFile(false); !file.isEmpty())
        openCollectFile(file);
}

void CollectorWizard::saveCollectFileAs()
{
    if (const QString file = askCollectFile(true); !file.isEmpty())
        saveCollectFile(file);
}

void CollectorWizard::browseFolder()
{
    BrowseFolder(m_folderPath, m_prompts, m_launcher);
}

void CollectorWizard::showPage()
{
    // The stepper's active page index matches the stack's insertion order.
    m_pages->setCurrentIndex(m_stepper.activePage());
    m_prior->setEnabled(m_stepper.priorEnabled());
    m_next->setEnabled(m_stepper.nextEnabled());
    m_finish->setEnabled(m_stepper.finishEnabled());
}

// The checks run in order and only the first refusal is shown; an empty refusal lets the stepper
// move on.
void CollectorWizard::checkPage(int page, bool &canJump)
{
    const Collection held = collection();
    QString refusal;
    // Page 0 first needs all three required values; only then is the page name itself checked,
    // where an empty answer from CollectorPageNameRefusal means it is accepted.
    if (page == 0 && (held.folderLabel.isEmpty() || held.pageName.isEmpty() || held.title.isEmpty()))
        refusal = QStringLiteral("Please fill out the required edit boxes.");
    else if (page == 0)
        refusal = CollectorPageNameRefusal(held.pageName);
    else if (page == 1 && held.albums.empty())
        refusal = QStringLiteral("Please select some Albums.");
    else if (page == 1 && held.firstAlbumWithDrive() >= 0)
        refusal = QStringLiteral("Please correct Album Paths.");
    else if (page == 2 && m_collectFile.isEmpty())
        refusal = QStringLiteral("Please save your Collect file.");
    // Page 3 has no check, so it always passes.
    canJump = refusal.isEmpty();
    if (!canJump)
        m_prompts.message(MessageKind::Information, refusal, Buttons::Ok);
}

// Reads the current state from the widgets; no copy of the collection is kept elsewhere.
Collection CollectorWizard::collection() const
{
    Collection held;
    held.pageName = m_pageName->text();
    held.title = m_title->text();
    // The full path, not the label, whose text may be shortened.
    held.folderLabel = m_folderPath;
    held.pageLook = m_pageLook->currentIndex();
    held.titleLook = m_titleLook->currentIndex();
    for (int i = 0; i < m_albums->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_albums->topLevelItem(i);
        // Rows are read in list order, so the order shown is the order saved and written.
        held.albums.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return held;
}

// Replaces every value and every row; the current and selected rows are lost.
void CollectorWizard::fill(const Collection &collection)
{
    m_pageName->setText(collection.pageName);
    m_title->setText(collection.title);
    // Updates the label and m_folderPath only: unlike setFolder, this does not write the project's
    // collector folder.
    showFolder(collection.folderLabel);
    m_pageLook->setCurrentIndex(collection.pageLook);
    m_titleLook->setCurrentIndex(collection.titleLook);
    // Clearing first keeps the rows from piling up, since callers pass the whole collection back
    // in.
    m_albums->clear();
    for (const CollectedAlbum &album : collection.albums)
        new QTreeWidgetItem(m_albums, {album.name, album.path, album.projectName, album.indexPage});
}

// m_folderPath keeps the full path and the tooltip shows it; the label shows a shortened form.
void CollectorWizard::showFolder(const QString &folder)
{
    m_folderPath = folder;
    m_folder->setToolTip(folder);
    // Text too wide for the label loses its middle and gets an ellipsis, keeping both ends of the
    // path; 4 pixels are kept free inside the frame.
    m_folder->setText(m_folder->fontMetrics().elidedText(folder, Qt::ElideMiddle, m_folder->contentsRect().width() - 4));
}

// The label's width depends on the dialog's size.
void CollectorWizard::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Shortening starts again from the full path, so text cut off at a smaller size comes back
    // when the dialog grows.
    showFolder(m_folderPath);
}

// Returns the topmost selected row in list order, not the first one clicked, or nullptr when
// nothing is selected.
QTreeWidgetItem *CollectorWizard::firstSelected() const
{
    for (int i = 0; i < m_albums->topLevelItemCount(); ++i) {
        if (m_albums->topLevelItem(i)->isSelected())
            return m_albums->topLevelItem(i);
    }
    return nullptr;
}

// Each project file becomes an album through AlbumOfProject; the new albums are added to the
// collection read from the widgets, and the widgets are refilled.
void CollectorWizard::addAlbums(const QStringList &projectFiles)
{
    Collection held = collection();
    std::vector<CollectedAlbum> chosen;
    for (const QString &file : projectFiles)
        chosen.push_back(AlbumOfProject(file, m_session.folders().dataFolder));
    held.addAll(chosen);
    fill(held);
}

// A file that cannot be read changes nothing; otherwise it is loaded and becomes the current
// collect file, whatever the later checks find.
void CollectorWizard::openCollectFile(const QString &path)
{
    const std::optional<Collection> read = ReadCollectFile(path);
    // ReadCollectFile gives no value when the file cannot be read as a collect file.
    if (!read) {
        m_prompts.error(QStringLiteral("Please open a Collect File"));
        return;
    }
    fill(*read);
    // The loaded folder becomes the project's collector folder, as a folder chosen by hand does.
    m_session.project().style.setText(keys::collectorFolder, NormalizeFolder(read->folderLabel));
    setCollectFile(path);
    // Without a folder there is no collector page to look for, so nothing is reported.
    if (read->folderLabel.isEmpty())
        return;
    // An unacceptable page name is reported and no page is looked for.
    if (const QString refusal = CollectorPageNameRefusal(read->pageName); !refusal.isEmpty()) {
        m_prompts.error(refusal);
        return;
    }
    const QString pagePath = CollectorPagePath(*read);
    // The page is only opened for reading, to learn that it exists and can be read; nothing is
    // read from it.
    QFile existing(pagePath);
    if (!existing.open(QIODevice::ReadOnly)) {
        m_prompts.error(ReadFailedMessage(pagePath, existing.errorString()));
        return;
    }
    // Sent only when the page opened.
    emit collectorPageOpened(pagePath);
}

// Returns false after reporting a failed write, leaving the current collect file unchanged.
bool CollectorWizard::saveCollectFile(const QString &path)
{
    if (const FileResult written = WriteCollectFile(path, collection()); !written.ok()) {
        m_prompts.error(written.error);
        return false;
    }
    // Only a successful write makes path the current collect file and updates the title.
    setCollectFile(path);
    return true;
}

void CollectorWizard::setFolder(const QString &folder)
{
    showFolder(folder);
    m_session.project().style.setText(keys::collectorFolder, NormalizeFolder(folder));
}

void CollectorWizard::correctPath(const QString &path)
{
    QTreeWidgetItem *item = firstSelected();
    if (!path.isEmpty() && item)
        item->setText(1, path);
}

// Keeps the path that Save reuses and that page 2 requires.
void CollectorWizard::setCollectFile(const QString &path)
{
    m_collectFile = path;
    // Only the file name is shown, e.g. a path ending in trip.col gives "Collect Albums Wizard
    // [trip.col]".
    setWindowTitle(path.isEmpty() ? QStringLiteral("Collect Albums Wizard ") + QLatin1String(kNone)
                                  : QStringLiteral("Collect Albums Wizard [") + QFileInfo(path).fileName() + u']');
}

void CollectorWizard::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the wizard at once, as a success that writes no page.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    // Other keys, and Escape with a modifier, get the normal dialog handling.
    QDialog::keyPressEvent(event);
}

// Writes the collector page from the collection as the widgets hold it; a failure is reported and
// the wizard stays open.
void CollectorWizard::finish()
{
    const SiteSettings site = SiteSettings::from(m_session.settings());
    const Collection held = collection();
    // The page's site values come from the project's style together with the program settings; the
    // projects folder is passed along with them.
    const FileResult written =
        WriteCollectorPage(held, CollectorSiteValues::from(m_session.project().style, site), m_session.folders().projectsFolder);
    if (!written.ok()) {
        m_prompts.error(written.error);
        return;
    }
    // Set before the signal, so that slots can already read it through writtenPage().
    m_writtenPage = CollectorPagePath(held);
    emit collectorPageWritten(m_writtenPage);
    // Accepting closes the dialog only after a successful write.
    accept();
}

}
