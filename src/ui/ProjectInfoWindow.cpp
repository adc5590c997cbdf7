/*
 * Builds a modal window that shows six folders, each beside a button that opens it through
 * BrowseFolder, and the picture count with the total and average file sizes of thumbnails and
 * images. The constructor reads everything once from the session, its project and the totals
 * passed in, and nothing updates later. The window's left, top and width are read from the
 * settings file before it shows and written back by the destructor, so the window keeps its place
 * between openings while its height stays fixed.
 */
#include "ui/ProjectInfoWindow.h"

#include "commands/ImageCommands.h"
#include "core/AlbumProject.h"
#include "core/AppInfo.h"
#include "core/DialogPlaces.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "core/TextUtils.h"
#include "publish/ExternalPrograms.h"
#include "ui/PathLabel.h"
#include "ui/UiColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// Width floor and fixed height. A stored width below the floor is raised to it when the window is
// resized.
constexpr int kMinimumWidth = 500;
constexpr int kHeight = 410;

}

QString ProjectInfoWindow::sizeText(qint64 total, int count)
{
    // Rounds to the nearest byte, and a count of 0 gives an average of 0 instead of dividing by
    // zero. Example: a total of 1001 over 2 pictures averages 500.5, which rounds to 501.
    const qint64 average = count > 0 ? qRound64(double(total) / count) : 0;
    return QStringLiteral("Total: %1").arg(FileSizeText(total)) + u' ' +
        QStringLiteral(", Average: %1").arg(FileSizeText(average));
}

ProjectInfoWindow::ProjectInfoWindow(ProgramSession &session, ProgramLauncher &launcher, const PictureFileTotals &totals,
                                     QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("Tinfo_form"));
    setModal(true);
    const AlbumProject &project = session.project();
    const QString projectFile = FileNameOf(project.state.path());
    setWindowTitle(NameWithoutExtension(projectFile));

    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Project Information"));
    header->setObjectName(QStringLiteral("LabelHeader"));
    QFont big = header->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    header->setFont(big);
    auto *about = new QLabel(QStringLiteral("Info about: ") + projectFile);
    about->setObjectName(QStringLiteral("LabelInfoAbout"));
    auto *version = new QLabel(QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(kVersion)));
    version->setObjectName(QStringLiteral("LabelVersion"));
    auto *top = new QGridLayout;
    top->addWidget(header, 0, 0);
    top->addWidget(version, 0, 1, Qt::AlignRight);
    top->addWidget(about, 1, 0, 1, 2);
    layout->addLayout(top);

    const ProgramFolders &folders = session.folders();
    const StyleSettings &values = project.style;
    // The order of this array is the row order and also the number in each browse button's object
    // name, BtnBrowse0 to BtnBrowse5.
    const std::pair<const char *, QString> rows[] = {
        {"Program Folder:", folders.programFolder},
        {"Data Folder:", folders.dataFolder},
        {"Project Folder:", FolderOf(project.state.path())},
        {"Album Folder:", values.text(keys::albumFolder)},
        {"Thumbnail Folder:", values.text(keys::thumbnailsFolder)},
        {"Images Folder:", values.text(keys::imagesFolder)},
    };
    auto *folderGroup = new QGroupBox(QStringLiteral(" Folders "));
    folderGroup->setObjectName(QStringLiteral("GroupBoxFolders"));
    auto *folderGrid = new QGridLayout(folderGroup);
    folderGrid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto &[caption, folder] : rows) {
        folderGrid->addWidget(new QLabel(QLatin1String(caption)), row, 0);
        folderGrid->addWidget(new PathLabel(folder), row, 1);
        auto *browse = new QToolButton;
        browse->setObjectName(QStringLiteral("BtnBrowse%1").arg(row));
        browse->setToolTip(QStringLiteral("Browse folder"));
        browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        browse->setAutoRaise(true);
        // The folder is captured by value so each button keeps its own path. Session and launcher
        // are captured by reference, so they must outlive the window.
        connect(browse, &QToolButton::clicked, this,
                [&session, &launcher, folder] { BrowseFolder(folder, session.prompts(), launcher); });
        folderGrid->addWidget(browse, row, 2);
        ++row;
    }
    layout->addWidget(folderGroup);

    // The one count both averages divide by; with no images both averages come out 0.
    const int count = int(project.images.size());
    auto *sizeGroup = new QGroupBox(QStringLiteral(" Thumbnails / Images "));
    sizeGroup->setObjectName(QStringLiteral("GroupBoxSizes"));
    auto *sizeGrid = new QGridLayout(sizeGroup);
    sizeGrid->setColumnStretch(1, 1);
    const std::tuple<const char *, const char *, QString> sizes[] = {
        {"Count:", "LabelCount", QString::number(count)},
        {"File Sizes [Thumbs]:", "LabelThumbSizes", sizeText(totals.thumbnails, count)},
        {"File Sizes [Images]:", "LabelImageSizes", sizeText(totals.images, count)},
    };
    row = 0;
    for (const auto &[caption, name, value] : sizes) {
        sizeGrid->addWidget(new QLabel(QLatin1String(caption)), row, 0);
        auto *label = new QLabel(value);
        label->setObjectName(QLatin1String(name));
        sizeGrid->addWidget(label, row++, 1);
    }
    layout->addWidget(sizeGroup);
    layout->addStretch(1);

    auto *close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // The saved left and top are used as they are. The width is at least kMinimumWidth and the
    // height is fixed, so the user can only resize the window horizontally.
    const ProjectInfoPlace place = ReadProjectInfoPlace(folders.settingsFile);
    move(place.left, place.top);
    setMinimumWidth(kMinimumWidth);
    setFixedHeight(kHeight);
    resize(std::max(kMinimumWidth, place.width), kHeight);
    ApplyUiColors(this, session.settings());
}

ProjectInfoWindow::~ProjectInfoWindow()
{
    // Saving in the destructor stores the place however the window is closed. The height is left
    // out because it never changes.
    WriteProjectInfoPlace(m_session.folders().settingsFile, {x(), y(), width()});
}

}
