/*
 * Runs a four-page dialog that collects a new project's name, album folder, title, theme, owner
 * details, image-resize settings and picture list, then passes them as WizardChoices to the main
 * window's ProjectLifecycle through runLong. The Next, Back and Finish buttons drive m_stepper.
 * Its BeforeNext, AfterNext and OnFinishClick hooks call checkPage, enterPage and finish, and
 * showPage then sets the page, header and buttons from the stepper's state. Owner details and the
 * description checkboxes are read from the wizard defaults file at construction and written back
 * when the dialog loses activation or closes. While the build command runs, m_running disables
 * every button and blocks done(). open() hides the main window until the dialog finishes.
 */
#include "ui/NewProjectWizard.h"

#include "commands/PictureAdmission.h"
#include "commands/ProjectLifecycle.h"
#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "core/TextUtils.h"
#include "imaging/JpegTransform.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// Header titles indexed by the stepper's active page, in the order the pages are added in the
// constructor; the closing page's entry is empty and showPage hides the header there.
const char *const kPageTitles[] = {
    "Project Name, Folder, Album Name and more",
    "Some important settings",
    "Select Images, Rotate or Flip the original Images, be careful",
    "",
};

// Returns the same pointer it names, so a widget can be created, named and stored in one
// expression.
template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label marking a required field blue, or a Unicode one red.
QLabel *mark(const char *colour, const char *hint)
{
    // QLabel detects the markup as rich text, so only the star shows, in the given colour; the
    // hint appears only as a tooltip.
    auto *star = new QLabel(QStringLiteral("<span style=\"color:%1\">*</span>").arg(QLatin1String(colour)));
    star->setToolTip(QLatin1String(hint));
    return star;
}

// The field gets stretch factor 1 in a margin-free row, so it takes all spare width and the marks
// sit at its right; with both flags false the row is just a wrapper.
QWidget *withMarks(QWidget *field, bool required, bool unicode)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    if (required)
        layout->addWidget(mark("blue", "Required"));
    if (unicode)
        layout->addWidget(mark("red", "Unicode"));
    return row;
}

// Judges by content, not by extension: true only when the file opens and its first three bytes
// equal the fixed signature; an unreadable or shorter file gives false.
bool isJpeg(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(3) == QByteArray("\xff\xd8\xff", 3);
}

}

// The defaults are loaded in the initializer list because the page builders seed their fields from
// m_defaults.
NewProjectWizard::NewProjectWizard(MainWindow &main, ProgramSession &session, QtPrompts &prompts, const QString &droppedFolder)
    : QDialog(&main)
    , m_main(main)
    , m_session(session)
    , m_prompts(prompts)
    , m_droppedFolder(droppedFolder)
    , m_defaultsFile(session.folders().wizardDefaultsFile)
    , m_defaults(WizardDefaults::read(m_defaultsFile))
{
    setObjectName(QStringLiteral("TWizard_Form"));
    setWindowTitle(QStringLiteral("Kelmo Wizard New Project"));
    auto *layout = new QVBoxLayout(this);
    m_header = named(new QLabel, "LabelHeader");
    QFont big = m_header->font();
    big.setBold(true);
    // Bold header at 1.3 times the default size, e.g. a 9 pt font becomes 11.7 pt.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_header->setFont(big);
    layout->addWidget(m_header);
    m_pages = named(new QStackedWidget, "PageControl1");
    // Page order fixes the numbers the rest of the file tests: 0 name, 1 settings, 2 pictures, 3
    // closing.
    for (QWidget *page : {buildNamePage(), buildSettingsPage(), buildPicturesPage(), buildClosingPage()})
        m_pages->addWidget(page);
    layout->addWidget(m_pages, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        named(new QLabel(QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(kVersion))), "LLVersion"));
    bottom->addStretch(1);
    m_cancel = named(new QPushButton(QStringLiteral("Cancel")), "BtnCancel");
    m_prior = named(new QPushButton(QStringLiteral("Back")), "BtnPrior");
    m_next = named(new QPushButton(QStringLiteral("Next")), "BtnNext");
    m_finish = named(new QPushButton(QStringLiteral("Finish")), "BtnFinish");
    // With autoDefault off, a button that takes focus does not become the default, so Enter always
    // means Next.
    for (QPushButton *button : {m_cancel, m_prior, m_next, m_finish}) {
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    m_next->setDefault(true);
    layout->addLayout(bottom);

    // The stepper's hooks: the BeforeNext check can refuse a step, AfterNext reacts to the page
    // reached, and its finish runs the build; setPageControl gives it the page count.
    m_stepper.BeforeNext = [this](int page, bool &canJump) { checkPage(page, canJump); };
    m_stepper.AfterNext = [this](int page) { enterPage(page); };
    m_stepper.OnFinishClick = [this] { finish(); };
    m_stepper.setPageControl(m_pages->count());
    // After each stepper move, showPage brings the visible page and the button states in line with
    // the stepper.
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_stepper.next();
        showPage();
    });
    connect(m_prior, &QPushButton::clicked, this, [this] {
        m_stepper.prior();
        showPage();
    });
    connect(m_finish, &QPushButton::clicked, this, [this] { m_stepper.finish(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Shows page 0 with the stepper's initial button states before the dialog appears.
    showPage();
    resize(640, 420);
}

NewProjectWizard::~NewProjectWizard() = default;

QWidget *NewProjectWizard::buildNamePage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *help = new QLabel(QStringLiteral("Set the project name, select the folder for the new album and fill out the "
                                           "other edit boxes.\nThe blue marked items are required, the the red ones "
                                           "can contain Unicode."));
    help->setWordWrap(true);
    form->addRow(help);
    // The album folder sits in a label, not an edit, so it can only be set through
    // chooseAlbumFolder and its non-empty-folder check.
    auto *folderRow = new QWidget;
    auto *folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    m_albumFolder = named(new QLabel, "LabelAlbumFolder");
    m_albumFolder->setFrameShape(QFrame::StyledPanel);
    auto *browse = named(new QToolButton, "BtnAlbumFolder");
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &NewProjectWizard::chooseAlbumFolder);
    folderLayout->addWidget(m_albumFolder, 1);
    folderLayout->addWidget(browse);
    form->addRow(QStringLiteral("Folder for your new Project:"), withMarks(folderRow, true, false));
    m_projectName = named(new QLineEdit, "EditProjectName");
    form->addRow(QStringLiteral("Project Name without Extension:"), withMarks(m_projectName, true, false));
    m_albumTitle = named(new QLineEdit, "EditAlbumTitle");
    form->addRow(QStringLiteral("Album Title:"), withMarks(m_albumTitle, true, true));
    m_theme = named(new QComboBox, "cbTheme");
    // A copy of the main window's theme list, its first entry chosen.
    m_theme->addItems(m_main.themeNames());
    form->addRow(QStringLiteral("Theme Color:"), m_theme);
    // Owner name, URL and e-mail start from the stored defaults; storeDefaults writes them back.
    m_name = named(new QLineEdit(m_defaults.name), "EditName");
    form->addRow(QStringLiteral("Your Name:"), withMarks(m_name, false, true));
    m_url = named(new QLineEdit(m_defaults.url), "EditURL");
    form->addRow(QStringLiteral("URL of your Home Page:"), m_url);
    m_email = named(new QLineEdit(m_defaults.email), "EditEMail");
    form->addRow(QStringLiteral("Your e-mailaddress:"), m_email);
    return page;
}

QWidget *NewProjectWizard::buildSettingsPage()
{
    const StyleSettings &style = m_session.project().style;
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *checks = new QVBoxLayout;
    // Each row pairs a member pointer with its text and stored default, so one loop creates all
    // five boxes; object names are set after the loop because the table holds none.
    const std::pair<QCheckBox **, std::pair<const char *, bool>> boxes[] = {
        {&m_addShort, {"Add short Descriptions", m_defaults.addShort}},
        {&m_addLong, {"Add long Descriptions", m_defaults.addLong}},
        {&m_addExif, {"Add EXIF Data", m_defaults.addExif}},
        {&m_copyright, {"Add Copyright Text to Album", m_defaults.copyright}},
        {&m_addExtra, {"Add Extra Data to first Index Page", m_defaults.addExtra}},
    };
    for (const auto &[box, text] : boxes) {
        *box = new QCheckBox(QLatin1String(text.first));
        (*box)->setChecked(text.second);
        checks->addWidget(*box);
    }
    m_addShort->setObjectName(QStringLiteral("withcap"));
    m_addLong->setObjectName(QStringLiteral("addLD"));
    m_addExif->setObjectName(QStringLiteral("AddEXIF"));
    m_copyright->setObjectName(QStringLiteral("useCR"));
    m_addExtra->setObjectName(QStringLiteral("add"));
    auto *help = new QLabel(QStringLiteral("Resize Images:\nWith this option you set the maximum and minimum sizes of "
                                           "the images and the JPEG quality, 100% is maximum.\n\n65 - 70% is a good "
                                           "value for your pictures."));
    help->setWordWrap(true);
    checks->addWidget(help);
    checks->addStretch(1);
    layout->addLayout(checks, 1);

    auto *group = named(new QGroupBox(QStringLiteral(" Resize Images ")), "GroupResize");
    auto *form = new QFormLayout(group);
    m_maxSize = named(new QSpinBox, "MaxPHotoSize");
    m_maxSize->setRange(10, 32000);
    // Max size and quality start from a default-constructed WizardChoices rather than from the
    // stored defaults, so storeDefaults does not carry them over; setRange comes first so setValue
    // is clamped to 10–32000.
    m_maxSize->setValue(WizardChoices().maxSize);
    form->addRow(QStringLiteral("Max Size:"), m_maxSize);
    m_limitSize = named(new QCheckBox(QStringLiteral("Set")), "SetPhotoSize");
    m_limitSize->setChecked(true);
    form->addRow(m_limitSize);
    m_quality = named(new QSpinBox, "UDCompressie");
    m_quality->setRange(1, 100);
    m_quality->setValue(WizardChoices().quality);
    form->addRow(QStringLiteral("JPEG quality %"), m_quality);
    m_filter = named(new QComboBox, "cbStretchFilter");
    for (const char *name : kResamplingFilter)
        m_filter->addItem(QLatin1String(name));
    // The initial filter comes from the open session's project style, and choices() passes the
    // chosen index on as an integer, so the kResamplingFilter order is the value order.
    m_filter->setCurrentIndex(style.integer(keys::resamplingFilter));
    form->addRow(QStringLiteral("Stretch - Resample Filter:"), m_filter);
    m_onlyGreater =
        named(new QCheckBox(QStringLiteral("Resize only the greater Images to the smaller desired size")), "cbOnlyGreaterImg");
    m_onlyGreater->setChecked(true);
    form->addRow(m_onlyGreater);
    m_ratio = named(new QComboBox, "rgRatioImages");
    for (const char *name : kImageRatio)
        m_ratio->addItem(QLatin1String(name));
    // Same scheme as the filter: kImageRatio order gives the integer passed in choices().
    m_ratio->setCurrentIndex(style.integer(keys::imageRatio));
    form->addRow(QStringLiteral(" Ratio "), m_ratio);
    layout->addWidget(group, 1);
    return page;
}

QWidget *NewProjectWizard::buildPicturesPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Select the images folder with the images you want  to publish")));
    auto *top = new QHBoxLayout;
    auto *select = named(new QPushButton(QStringLiteral("Select Folder with the Images ...")), "BtnSelectImages");
    // An empty folder makes choosePictures ask for one, and the chosen files are sorted in rather
    // than appended.
    connect(select, &QPushButton::clicked, this, [this] { choosePictures(QString(), false); });
    top->addWidget(select);
    // Starts with the picture folder used last time.
    m_pictureFolder = named(new QLabel(m_defaults.pictureFolder), "LabelPictureFolder");
    top->addWidget(m_pictureFolder, 1);
    layout->addLayout(top);

    auto *tools = new QHBoxLayout;
    const std::pair<const char *, const char *> buttons[] = {
        {"BtnRotateCw", "Rotate 90 cw"},
        {"BtnRotateCcw", "Rotate 90 ccw"},
        {"BtnFlipH", "Flip horizontal"},
        {"BtnFlipV", "Flip vertical"},
    };
    // The loop index is the index into transform's kinds table, so this button order must match
    // it: 0 rotate cw, 1 ccw, 2 horizontal, 3 vertical.
    for (int i = 0; i < 4; ++i) {
        auto *button = named(new QToolButton, buttons[i].first);
        button->setText(QLatin1String(buttons[i].second));
        connect(button, &QToolButton::clicked, this, [this, i] { transform(i); });
        tools->addWidget(button);
    }
    auto *remove = named(new QToolButton, "BtnDeleteImages");
    remove->setText(QStringLiteral("Delete selected Items from List"));
    connect(remove, &QToolButton::clicked, this, &NewProjectWizard::deleteSelected);
    tools->addWidget(remove);
    tools->addStretch(1);
    layout->addLayout(tools);

    auto *body = new QHBoxLayout;
    m_list = named(new QListWidget, "ListPictures");
    // Extended selection lets deleteSelected remove several rows at once; preview and the
    // transform target change only when exactly one row is selected.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setToolTip(QStringLiteral("Click to preview the image"));
    connect(m_list, &QListWidget::itemClicked, this, &NewProjectWizard::pictureClicked);
    body->addWidget(m_list, 3);
    m_preview = named(new QLabel, "ImagePreview");
    m_preview->setMinimumSize(200, 150);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    body->addWidget(m_preview, 2);
    layout->addLayout(body, 1);
    return page;
}

QWidget *NewProjectWizard::buildClosingPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(new QLabel(QStringLiteral("Press the button 'Finish' to create your new project")), 0, Qt::AlignCenter);
    // The bar finish() attaches to the prompts, so the build reports its progress here.
    m_bar = named(new QProgressBar, "WizardProgressBar");
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    layout->addStretch(1);
    return page;
}

// Every button is also off while m_running, so the page cannot change and the dialog cannot be
// cancelled during the build.
void NewProjectWizard::showPage()
{
    const int page = m_stepper.activePage();
    m_pages->setCurrentIndex(page);
    m_header->setText(QLatin1String(kPageTitles[page]));
    m_header->setVisible(page < 3);
    m_prior->setEnabled(m_stepper.priorEnabled() && !m_running);
    m_next->setEnabled(m_stepper.nextEnabled() && !m_running);
    m_finish->setEnabled(m_stepper.finishEnabled() && !m_running);
    m_cancel->setEnabled(!m_running);
}

// Page 0 needs a trimmed project name and folder and an untrimmed title, so a title of spaces
// passes; after that the homepage URL must not be refused. Page 2 needs at least one picture. Page
// 1 always passes. At most one warning shows per click.
void NewProjectWizard::checkPage(int page, bool &canJump)
{
    // The stepper keeps a refusal until told otherwise.
    canJump = true;
    // An empty string from HomepageRefusal means the URL is accepted; it is computed for page 0
    // only.
    const QString homepageRefusal = page == 0 ? HomepageRefusal(m_url->text()) : QString();
    if (page == 0 &&
        (TrimText(m_projectName->text()).isEmpty() || TrimText(m_albumFolder->text()).isEmpty() ||
         m_albumTitle->text().isEmpty())) {
        m_prompts.warn(QStringLiteral("Please fill out all required items"));
        canJump = false;
    } else if (page == 0 && !homepageRefusal.isEmpty()) {
        m_prompts.warn(homepageRefusal);
        canJump = false;
    } else if (page == 2 && m_pictures.paths().isEmpty()) {
        m_prompts.message(MessageKind::Information, QStringLiteral("select some images"), Buttons::Ok);
        canJump = false;
    }
}

// Only entering the pictures page acts. std::exchange empties the dropped folder, so coming back
// to page 2 after Back does not open the file dialog again. Dropped picks are appended in their
// given order.
void NewProjectWizard::enterPage(int page)
{
    if (page != 2)
        return;
    if (!m_droppedFolder.isEmpty()) {
        const QString folder = std::exchange(m_droppedFolder, QString());
        choosePictures(folder, true);
    }
}

// Cancelling the folder dialog leaves everything unchanged. Only files count as content, so a
// folder holding just subfolders is taken without asking. Answering No keeps the previous folder.
void NewProjectWizard::chooseAlbumFolder()
{
    const QString folder = m_prompts.chooseFolder(QStringLiteral("Select Folder for your new Project"), m_defaults.albumFolder);
    if (folder.isEmpty())
        return;
    if (!QDir(folder).entryList(QDir::Files).isEmpty() &&
        m_prompts.message(MessageKind::Warning, QStringLiteral("Folder is NOT empty,\nare you sure to use this Folder?"),
                          Buttons::YesNo) != Answer::Yes)
        return;
    m_albumFolder->setText(folder);
    // The accepted folder becomes the start of the next folder choice.
    m_defaults.albumFolder = folder;
}

// With no folder given, the user picks one, and cancelling that returns with nothing changed. The
// file choice is taken even when empty, so the label and remembered folder change even if no files
// were picked.
void NewProjectWizard::choosePictures(const QString &folder, bool appendInOrder)
{
    QString start = folder;
    if (start.isEmpty()) {
        start = m_prompts.chooseFolder(QStringLiteral("Select Images Folder"), m_defaults.pictureFolder);
        if (start.isEmpty())
            return;
    }
    FileRequest request;
    request.title = QStringLiteral("Select Images");
    request.folder = start;
    request.filters = PictureDialogFilters();
    request.multiple = true;
    const FileChoice choice = m_prompts.chooseOpenFiles(request);
    m_defaults.pictureFolder = start;
    m_pictureFolder->setText(start);
    if (appendInOrder)
        m_pictures.append(choice.files);
    else
        m_pictures.addSorted(choice.files);
    fillPictureList();
}

// Rows are rebuilt from m_pictures each time, so each row's text is a path; deleteSelected and
// pictureClicked read it back as such.
void NewProjectWizard::fillPictureList()
{
    m_list->clear();
    m_list->addItems(m_pictures.paths());
}

void NewProjectWizard::deleteSelected()
{
    QStringList gone;
    for (const QListWidgetItem *item : m_list->selectedItems())
        gone << item->text();
    // Removes by path text, so m_pictures decides how duplicates of a path are treated.
    m_pictures.remove(gone);
    fillPictureList();
}

// With several rows or none selected, the preview and the transform target stay as they were.
// Auto-transform applies the image's orientation metadata. An unreadable image falls back to
// warning.bmp from the data folder, and if that fails too the preview is cleared.
void NewProjectWizard::pictureClicked()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.size() != 1)
        return;
    const QString path = selected.front()->text();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        image.load(m_session.folders().dataFolder + QStringLiteral("warning.bmp"));
    m_preview->setPixmap(
        image.isNull() ? QPixmap()
                       : QPixmap::fromImage(image.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // A non-JPEG file is still previewed, but it clears the transform target and shows an error,
    // so the rotate and flip buttons then do nothing.
    if (isJpeg(path)) {
        m_jpeg = path;
    } else {
        m_jpeg.clear();
        m_prompts.message(MessageKind::Error, QStringLiteral("Cannot open Picture,\ncan only open JPG files."), Buttons::Ok,
                          QStringLiteral("Error"));
    }
}

// Rewrites the last clicked JPEG file on disk. An empty failure string means success, and
// pictureClicked then re-reads the file to show the result, provided one row is still selected.
void NewProjectWizard::transform(int which)
{
    if (m_jpeg.isEmpty())
        return;
    // Indexed by the tool button's loop index, so the order matches the button table.
    static constexpr imaging::JpegTransform kinds[] = {imaging::JpegTransform::Rotate90, imaging::JpegTransform::Rotate270,
                                                       imaging::JpegTransform::FlipHorizontal,
                                                       imaging::JpegTransform::FlipVertical};
    imaging::ImagingContext context;
    const std::string failure = imaging::TransformJpegFile(context, FsPath(m_jpeg), kinds[which]);
    if (!failure.empty()) {
        m_prompts.error(QString::fromStdString(failure));
        return;
    }
    pictureClicked();
}

// A snapshot of every field: the theme as its entry text, the filter and ratio as indices.
WizardChoices NewProjectWizard::choices() const
{
    WizardChoices c;
    c.projectName = m_projectName->text();
    c.albumFolder = m_albumFolder->text();
    c.albumTitle = m_albumTitle->text();
    c.theme = m_theme->currentText();
    c.pictures = m_pictures.paths();
    c.ownerName = m_name->text();
    c.ownerEmail = m_email->text();
    c.homepage = m_url->text();
    c.addShort = m_addShort->isChecked();
    c.addLong = m_addLong->isChecked();
    c.addExif = m_addExif->isChecked();
    c.copyright = m_copyright->isChecked();
    c.addExtra = m_addExtra->isChecked();
    c.maxSize = m_maxSize->value();
    c.limitSize = m_limitSize->isChecked();
    c.quality = m_quality->value();
    c.filter = m_filter->currentIndex();
    c.onlyGreater = m_onlyGreater->isChecked();
    c.ratio = m_ratio->currentIndex();
    return c;
}

// m_running ignores a second Finish while a build runs. If runLong refuses because another command
// runs, nothing else changes.
void NewProjectWizard::finish()
{
    if (m_running)
        return;
    const WizardChoices chosen = choices();
    // Shared so the command, which runs off the window's thread, and the completion handler, which
    // runs after finish has returned, see the same result; chosen is captured by value for the
    // same reason.
    auto built = std::make_shared<bool>(false);
    // The pipeline reports on the wizard's bar while the wizard is open.
    m_prompts.attach(this, m_bar, nullptr);
    ProjectLifecycle &life = m_main.lifecycle();
    if (!m_main.runLong([&life, chosen, built] { *built = life.finishWizard(chosen); }))
        return;
    m_running = true;
    showPage();
    // The single-shot connection handles only the next longCommandFinished: it re-enables the
    // buttons and closes the wizard only when the build reported success; on failure the wizard
    // stays open for changes.
    connect(
        &m_main, &MainWindow::longCommandFinished, this,
        [this, built] {
            m_running = false;
            showPage();
            if (*built)
                accept();
        },
        Qt::SingleShotConnection);
}

// Owner details and the five description checkboxes go into m_defaults, and the whole struct is
// written; the write's result is discarded.
void NewProjectWizard::storeDefaults()
{
    m_defaults.name = m_name->text();
    m_defaults.url = m_url->text();
    m_defaults.email = m_email->text();
    m_defaults.addShort = m_addShort->isChecked();
    m_defaults.addLong = m_addLong->isChecked();
    m_defaults.addExif = m_addExif->isChecked();
    m_defaults.copyright = m_copyright->isChecked();
    m_defaults.addExtra = m_addExtra->isChecked();
    (void)m_defaults.write(m_defaultsFile);
}

void NewProjectWizard::changeEvent(QEvent *event)
{
    // Saving on every loss of activation keeps the defaults file current even while file dialogs
    // and message boxes opened by the wizard have the focus.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        storeDefaults();
    QDialog::changeEvent(event);
}

void NewProjectWizard::done(int result)
{
    // The project is the command's until it has ended.
    if (m_running)
        return;
    // Cancel, Escape and accept all end here, so each of them saves the defaults once more.
    storeDefaults();
    QDialog::done(result);
}

// The wizard deletes itself on close, so the returned pointer is valid only until then. It is
// application modal, and the main window stays hidden until the finished signal restores it.
NewProjectWizard *NewProjectWizard::open(MainWindow &main, ProgramSession &session, QtPrompts &prompts,
                                         const QString &droppedFolder)
{
    auto *wizard = new NewProjectWizard(main, session, prompts, droppedFolder);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setWindowModality(Qt::ApplicationModal);
    connect(wizard, &QDialog::finished, &main, [&main] {
        // Hands progress reporting back to the main window's status bar, undoing the attach made
        // in finish.
        main.attachPrompts();
        main.show();
    });
    main.hide();
    wizard->show();
    return wizard;
}

}
