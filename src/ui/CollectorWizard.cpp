#include "ui/CollectorWizard.h"

#include "core/AppInfo.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "core/TextUtils.h"
#include "publish/CollectorPage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelmo {

namespace {

const QStringList kCollectFilters = {QStringLiteral("Collect Files (*.col)"), QStringLiteral("Ini Files (*.ini)"),
                                     QStringLiteral("All Files (*)")};

QPushButton *button(const char *text, QWidget *owner, std::function<void()> handler)
{
    auto *push = new QPushButton(QLatin1String(text));
    QObject::connect(push, &QPushButton::clicked, owner, std::move(handler));
    return push;
}

}

CollectorWizard::CollectorWizard(ProgramSession &session, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("TCollect_Form"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget;
    auto *closing = new QLabel(QStringLiteral("Press the button 'Finish' to create Album collector HTML file"));
    closing->setAlignment(Qt::AlignCenter);
    for (QWidget *page : {buildSettingsPage(), buildAlbumsPage(), buildSavePage(), static_cast<QWidget *>(closing)})
        m_pages->addWidget(page);
    layout->addWidget(m_pages, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(kVersion))));
    bottom->addStretch(1);
    auto *cancel = button("Cancel", this, [this] { reject(); });
    m_prior = button("Back", this, [this] { m_stepper.prior(); showPage(); });
    m_next = button("Next", this, [this] { m_stepper.next(); showPage(); });
    m_finish = button("Finish", this, [this] { m_stepper.finish(); });
    for (QPushButton *push : {cancel, m_prior, m_next, m_finish}) {
        push->setAutoDefault(false);
        bottom->addWidget(push);
    }
    m_next->setDefault(true);
    layout->addLayout(bottom);
    m_stepper.BeforeNext = [this](int page, bool &canJump) { checkPage(page, canJump); };
    m_stepper.OnFinishClick = [this] { finish(); };
    m_stepper.setPageControl(m_pages->count());
    setCollectFile(QString());
    showPage();
    resize(620, 420);
}

QWidget *CollectorWizard::buildSettingsPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(new QLabel(QStringLiteral("Set the desired values in the edit boxes.")));
    form->addRow(button("Open Collect File ...", this, [this] {
        FileRequest request;
        request.title = QStringLiteral("Open Collect File");
        request.filters = kCollectFilters;
        request.folder = RecallDialogFolder(m_session.folders().settingsFile, QStringLiteral("lopcol"));
        const FileChoice choice = m_prompts.chooseOpenFiles(request);
        if (!choice.files.isEmpty()) {
            RememberDialogFolder(m_session.folders().settingsFile, QStringLiteral("lopcol"), choice.files.front());
            openCollectFile(choice.files.front());
        }
    }));
    m_folder = new QLabel;
    m_folder->setObjectName(QStringLiteral("LabelColPath"));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(button("...", this, [this] {
        const QString start = m_folder->text().isEmpty()
                                  ? m_session.project().style.text(styleKey("Options", "aMap"))
                                  : m_folder->text();
        const QString folder = m_prompts.chooseFolder(QStringLiteral("Select Folder for your Album Collector File"), start);
        if (!folder.isEmpty())
            setFolder(folder);
    }));
    form->addRow(QStringLiteral("Collector Path:"), folderRow);
    m_pageName = new QLineEdit(QStringLiteral("mainpage.html"));
    m_pageName->setObjectName(QStringLiteral("CollectorPageName"));
    form->addRow(QStringLiteral("Collector Page Name:"), m_pageName);
    m_pageLook = new QComboBox;
    m_pageLook->setObjectName(QStringLiteral("cbPageLookLike"));
    m_pageLook->addItems({QStringLiteral("Thumbnail Page"), QStringLiteral("Photo Page")});
    form->addRow(QStringLiteral("Page Looks like:"), m_pageLook);
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("CollectorTitle"));
    form->addRow(QStringLiteral("Title:"), m_title);
    m_titleLook = new QComboBox;
    m_titleLook->setObjectName(QStringLiteral("cbTitleLookLike"));
    m_titleLook->addItems({QStringLiteral("Album Title"), QStringLiteral("Photo Title")});
    form->addRow(QStringLiteral("Title Looks like:"), m_titleLook);
    return page;
}

QWidget *CollectorWizard::buildAlbumsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Collected Albums:")));
    m_albums = new QTreeWidget;
    m_albums->setObjectName(QStringLiteral("ListViewAlbums"));
    m_albums->setRootIsDecorated(false);
    m_albums->setHeaderLabels({QStringLiteral("Album Name"), QStringLiteral("Album Path"), QStringLiteral("Project Name"),
                               QStringLiteral("Index")});
    const int widths[] = {130, 200, 110, 80};
    for (int i = 0; i < 4; ++i)
        m_albums->setColumnWidth(i, widths[i]);
    m_albums->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_albums->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_albums->setDragDropMode(QAbstractItemView::InternalMove);
    connect(m_albums, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { m_pathBox->setText(item->text(1)); });
    layout->addWidget(m_albums, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button("Add Album to Collection", this, [this] {
        FileRequest request;
        request.title = QStringLiteral("Open Album to add to Colletor");
        request.filters = {QStringLiteral("Kelmo Project Files (*.dps)"), QStringLiteral("Backup Files (*.bak)"),
                           QStringLiteral("All Files (*)")};
        request.folder = m_session.folders().projectsFolder;
        request.multiple = true;
        addAlbums(m_prompts.chooseOpenFiles(request).files);
    }));
    buttons->addWidget(button("Reload Album Path", this, [this] {
        if (QTreeWidgetItem *item = m_albums->currentItem())
            item->setText(1, AlbumFolderOfProject(m_session.folders().projectsFolder + item->text(2), m_session.folders().dataFolder));
    }));
    buttons->addWidget(button("Delete selected Items", this, [this] {
        if (m_albums->selectedItems().isEmpty() ||
            m_prompts.message(MessageKind::Confirmation, QStringLiteral("Are you sure to delete the selected items"),
                              Buttons::YesNo) != Answer::Yes)
            return;
        qDeleteAll(m_albums->selectedItems());
    }));
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("Correct Album Path, remove Drive letter etc:")));
    auto *correct = new QHBoxLayout;
    m_pathBox = new QLineEdit;
    m_pathBox->setObjectName(QStringLiteral("EditAlbumPath"));
    correct->addWidget(m_pathBox, 1);
    correct->addWidget(button("Add corrected Path to Listview", this, [this] { correctPath(m_pathBox->text()); }));
    layout->addLayout(correct);
    return page;
}

QWidget *CollectorWizard::buildSavePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Save the changes of your collect file or give the file a new name")));
    const auto saveAs = [this] {
        FileRequest request;
        request.title = QStringLiteral("Save  Collect File");
        request.filters = kCollectFilters;
        request.defaultSuffix = QStringLiteral("col");
        request.folder = RecallDialogFolder(m_session.folders().settingsFile, QStringLiteral("lopcols"));
        const FileChoice choice = m_prompts.chooseSaveFile(request);
        if (!choice.files.isEmpty()) {
            RememberDialogFolder(m_session.folders().settingsFile, QStringLiteral("lopcols"), choice.files.front());
            saveCollectFile(choice.files.front());
        }
    };
    layout->addWidget(button("Save Collect File", this, [this, saveAs] {
        if (m_collectFile.isEmpty())
            saveAs();
        else
            saveCollectFile(m_collectFile);
    }));
    layout->addWidget(button("Save Collect File as ...", this, saveAs));
    layout->addStretch(1);
    return page;
}

void CollectorWizard::showPage()
{
    m_pages->setCurrentIndex(m_stepper.activePage());
    m_prior->setEnabled(m_stepper.priorEnabled());
    m_next->setEnabled(m_stepper.nextEnabled());
    m_finish->setEnabled(m_stepper.finishEnabled());
}

void CollectorWizard::checkPage(int page, bool &canJump)
{
    const Collection held = collection();
    QString refusal;
    if (page == 0 && (held.folderLabel.isEmpty() || held.pageName.isEmpty() || held.title.isEmpty()))
        refusal = QStringLiteral("Please fill out the required edit boxes.");
    else if (page == 1 && held.albums.empty())
        refusal = QStringLiteral("Please select some Albums.");
    else if (page == 1 && held.firstAlbumWithDrive() >= 0)
        refusal = QStringLiteral("Please correct Album Paths.");
    else if (page == 2 && m_collectFile.isEmpty())
        refusal = QStringLiteral("Please save your Collect file.");
    canJump = refusal.isEmpty();
    if (!canJump)
        m_prompts.message(MessageKind::Information, refusal, Buttons::Ok);
}

Collection CollectorWizard::collection() const
{
    Collection held;
    held.pageName = m_pageName->text();
    held.title = m_title->text();
    held.folderLabel = m_folder->text();
    held.pageLook = m_pageLook->currentIndex();
    held.titleLook = m_titleLook->currentIndex();
    for (int i = 0; i < m_albums->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_albums->topLevelItem(i);
        held.albums.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return held;
}

void CollectorWizard::fill(const Collection &collection)
{
    m_pageName->setText(collection.pageName);
    m_title->setText(collection.title);
    m_folder->setText(collection.folderLabel);
    m_pageLook->setCurrentIndex(collection.pageLook);
    m_titleLook->setCurrentIndex(collection.titleLook);
    m_albums->clear();
    for (const CollectedAlbum &album : collection.albums) {
        auto *item = new QTreeWidgetItem(m_albums, {album.name, album.path, album.projectName, album.indexPage});
        // A row dropped on a row moves in front of it, never into it.
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    }
}

void CollectorWizard::addAlbums(const QStringList &projectFiles)
{
    Collection held = collection();
    for (const QString &file : projectFiles)
        held.add(AlbumOfProject(file, m_session.folders().dataFolder));
    fill(held);
}

void CollectorWizard::openCollectFile(const QString &path)
{
    const std::optional<Collection> read = ReadCollectFile(path);
    if (!read) {
        m_prompts.error(QStringLiteral("Please open a Collect File"));
        return;
    }
    fill(*read);
    setCollectFile(path);
}

bool CollectorWizard::saveCollectFile(const QString &path)
{
    QString error;
    if (!WriteCollectFile(path, collection(), &error)) {
        m_prompts.error(error);
        return false;
    }
    setCollectFile(path);
    return true;
}

void CollectorWizard::setFolder(const QString &folder)
{
    m_folder->setText(folder);
}

void CollectorWizard::correctPath(const QString &path)
{
    const QList<QTreeWidgetItem *> selected = m_albums->selectedItems();
    if (!path.isEmpty() && !selected.isEmpty())
        selected.front()->setText(1, path);
}

void CollectorWizard::setCollectFile(const QString &path)
{
    m_collectFile = path;
    setWindowTitle(path.isEmpty() ? QStringLiteral("Collect Albums Wizard [none]")
                                  : QStringLiteral("Collect Albums Wizard [") + QFileInfo(path).fileName() + u']');
}

void CollectorWizard::finish()
{
    const SiteSettings site = SiteSettings::from(m_session.settings());
    QString error;
    if (!WriteCollectorPage(collection(), CollectorSiteValues::from(m_session.project().style, site),
                            m_session.folders().projectsFolder, nullptr, &error)) {
        m_prompts.error(error);
        return;
    }
    accept();
}

}
